/*
 * Checks an image's dimensions before its byte count and writes problem only when it refuses.
 */
#include "platform/storage/SaveGameSerializer.h"

namespace platform {

bool IsStorableImage(const ImageData& image, std::string& problem) {
    if (image.width <= 0 || image.height <= 0) {
        problem = "empty size " + std::to_string(image.width) + "x" + std::to_string(image.height);
        return false;
    }
    // Widened before multiplying, since 65536 x 65536 overflows a 32-bit int; the sign check comes
    // first because a negative would become huge.
    const std::uint64_t pixels = std::uint64_t(image.width) * std::uint64_t(image.height);
    if (pixels > MaxImagePixels) {
        problem = "too large: " + std::to_string(image.width) + "x" + std::to_string(image.height);
        return false;
    }
    // The cap above keeps pixels * 4 from overflowing; a 2x3 image needs exactly 24 bytes.
    if (image.rgba.size() != pixels * 4) {
        problem = "holds " + std::to_string(image.rgba.size()) + " bytes, " + std::to_string(image.width) +
                  "x" + std::to_string(image.height) + " RGBA needs " + std::to_string(pixels * 4);
        return false;
    }
    return true;
}

}  // namespace platform
