/*
 * Compresses 8-bit RGB or RGBA pixels to a PNG in memory with libspng. The two public overloads
 * check that the buffer fits the dimensions, then share Encode and differ only in the colour type
 * they pass. Encode sets options and header before it compresses, and the first of those later
 * steps to fail supplies the text in problem.
 */
#include "platform/image/FastPngEncoder.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

}  // namespace

namespace {

std::optional<std::vector<std::byte>> Encode(int width, int height, std::uint8_t colorType,
                                             const std::vector<std::uint8_t>& pixels, std::string& problem) {
    std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) {
        problem = "out of memory";
        return std::nullopt;
    }
    // Must be set before encoding: without it libspng has no internal buffer for
    // spng_get_png_buffer to hand over.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = colorType;
    int error = spng_set_ihdr(context.get(), &header);
    // A rejected header skips the encoding, so both failures leave through the one exit below.
    // SPNG_FMT_PNG says the pixels already have the header's layout, and SPNG_ENCODE_FINALIZE
    // completes the file with its end chunk.
    if (!error)
        error = spng_encode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE);
    if (error) {
        problem = spng_strerror(error);
        return std::nullopt;
    }
    std::size_t size = 0;
    // Ownership of the buffer passes to this function; freeing the context doesn't release it,
    // hence the free after the copy.
    void* buffer = spng_get_png_buffer(context.get(), &size, &error);
    if (!buffer) {
        problem = spng_strerror(error);
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::byte*>(buffer);
    std::vector<std::byte> out(bytes, bytes + size);
    std::free(buffer);
    return out;
}

}  // namespace

std::optional<std::vector<std::byte>> EncodePngFast(const RgbPixels& image, std::string& problem) {
    if (!image.Valid()) {
        problem = "the image has no pixels or its size does not match them";
        return std::nullopt;
    }
    return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR, image.rgb, problem);
}

std::optional<std::vector<std::byte>> EncodePngFast(const ImageData& image, std::string& problem) {
    // The signs are tested first because a negative int would turn into a huge size_t. A 2x3 image
    // needs exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        problem = "the image has no pixels or its size does not match them";
        return std::nullopt;
    }
    return Encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, image.rgba, problem);
}

}  // namespace platform
