// PNG encoding and decoding of RGBA images (libpng's simplified API).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/storage/SaveGameSerializer.h"

namespace platform {

// nullopt with problem set when the image cannot be encoded.
std::optional<std::vector<std::byte>> EncodePng(const ImageData& image, std::string& problem);
// nullopt with problem set when the bytes are not a PNG image.
std::optional<ImageData> DecodePng(std::span<const std::byte> file, std::string& problem);
std::optional<ImageData> ReadPngFile(const std::filesystem::path& file, std::string& problem);

}  // namespace platform
