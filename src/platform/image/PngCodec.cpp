/*
 * Converts between RGBA pixels and PNG bytes through libpng's png_image structure. Decoding runs
 * in two stages: the header is read first, its dimensions are checked, and only then is the pixel
 * buffer allocated and filled. ReadPngFile loads a whole file and passes it to DecodePng, so both
 * report damaged data in the same words.
 */
#include "platform/image/PngCodec.h"

#include <png.h>

#include <cstdint>
#include <fstream>

namespace platform {
namespace {

// Guards against a damaged size field asking for gigabytes.
constexpr std::uint64_t kMaxPixels = 64u << 20;

}  // namespace

std::optional<std::vector<std::byte>> EncodePng(const ImageData& image, std::string& problem) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The macro gives an upper bound for the compressed size, so one write is enough. The call
    // then sets size to the bytes really used, and the vector is cut to that.
    std::vector<std::byte> encoded(PNG_IMAGE_PNG_SIZE_MAX(png));
    png_alloc_size_t size = encoded.size();
    // A row stride of 0 means tightly packed rows, so rgba must hold width x height x 4 bytes.
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        problem = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    encoded.resize(size);
    return encoded;
}

std::optional<ImageData> DecodePng(std::span<const std::byte> file, std::string& problem) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
        problem = std::string("not a PNG image: ") + png.message;
        return std::nullopt;
    }
    // Multiplied in 64 bits so that large dimensions can't wrap past the limit. 8192x8192 is
    // exactly 67108864 pixels and still passes; 8193x8192 doesn't.
    if (std::uint64_t(png.width) * png.height > kMaxPixels) {
        problem = "image too large: " + std::to_string(png.width) + "x" + std::to_string(png.height);
        png_image_free(&png);
        return std::nullopt;
    }
    // Has to come before PNG_IMAGE_SIZE, which works out the bytes from this format: 2x3 pixels
    // give 24.
    png.format = PNG_FORMAT_RGBA;
    ImageData image;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        problem = std::string("damaged PNG image: ") + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

std::optional<ImageData> ReadPngFile(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return std::nullopt;
    }
    // An empty file gets through to DecodePng and comes back as "not a PNG image".
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(std::as_bytes(std::span(bytes)), problem);
}

}  // namespace platform
