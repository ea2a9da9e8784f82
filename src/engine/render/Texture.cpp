/*
 * Holds pixels with a version number that tells users of the texture when their copy is out of
 * date, and makes textures from decoded PNG files.
 */
#include "engine/render/Texture.h"

#include "engine/runtime/Logger.h"
#include "platform/image/PngCodec.h"

namespace engine {

Texture::Texture(std::string textureName, int w, int h, std::vector<std::uint8_t> pixels)
    : name(std::move(textureName)), width(w), height(h), rgba(std::move(pixels)) {}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> pixels) {
    width = newWidth;
    height = newHeight;
    rgba = std::move(pixels);
    // Rises even when the new pixels equal the old ones, since they are not compared; a fresh
    // texture starts at 1.
    ++version;
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file, std::string_view textureName) {
    std::string problem;
    auto image = platform::ReadPngFile(file, problem);
    if (!image) {
        Logger::LogError("Texture " + std::string(textureName) + ": " + file.string() + ": " + problem);
        return nullptr;
    }
    return std::make_shared<Texture>(std::string(textureName), image->width, image->height,
                                     std::move(image->rgba));
}

}  // namespace engine
