// A texture: RGBA pixels kept on the CPU (rows top to bottom) plus how it is
// sampled. The renderer uploads it on first use and again after a change.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture {
public:
    static constexpr std::array<std::string_view, 1> kExtensions{".png"};
    // Loaded as a resource: a PNG file; nullptr after logging when it does not decode.
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file, std::string_view name);

    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba; }
    // Replaces the pixels; the renderer sees the new version.
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> pixels);
    std::uint64_t Version() const { return version; }

    bool repeat = true;  // wrap mode: repeat, else clamp to edge

private:
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 1;
};

}  // namespace engine
