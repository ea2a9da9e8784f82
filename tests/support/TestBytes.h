// Byte strings, random payloads and images, and folder listings for the
// storage tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/SaveGameSerializer.h"

namespace testsupport {

// Makes test data for storage: bytes from text, seeded random payloads and RGBA images, and sorted
// folder listings. Equal sizes and seeds give equal data on each run, because the generator's
// sequence is fixed by the C++ standard.
inline std::vector<std::byte> Bytes(std::string_view text) {
    std::vector<std::byte> bytes;
    for (const char c : text) bytes.push_back(static_cast<std::byte>(c));
    return bytes;
}

inline std::vector<std::byte> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::byte> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::byte>(random());
    return bytes;
}

inline platform::ImageData RandomImage(int width, int height, unsigned seed) {
    platform::ImageData image{width, height, {}};
    std::mt19937 random(seed);
    // Four bytes a pixel, so 2 by 3 gives 24. Converting width first keeps the product out of int.
    image.rgba.resize(std::size_t(width) * height * 4);
    for (auto& channel : image.rgba) channel = static_cast<std::uint8_t>(random());
    return image;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no promised order, so comparisons need the sort.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
