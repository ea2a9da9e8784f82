// PNG encoding tuned for pictures taken on screen (libspng): zlib level 1
// with the "up" filter encodes a 1080x1920 frame several times faster than
// libpng's defaults for a file about a third larger.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/RgbPixels.h"
#include "platform/storage/SaveGameSerializer.h"

namespace platform {

// nullopt with problem set when the pixels cannot be encoded.
std::optional<std::vector<std::byte>> EncodePngFast(const RgbPixels& image, std::string& problem);
// The same for RGBA pixels (textures with their alpha).
std::optional<std::vector<std::byte>> EncodePngFast(const ImageData& image, std::string& problem);

}  // namespace platform
