// Private chunks of PNG files: one written after the header of an encoded
// image, and one found again in a file from outside. The file's own chunks
// are walked by hand (length, type, data, CRC), so a chunk whose CRC does not
// match is reported as damaged rather than skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A private chunk's payload is small data (an outfit), never pictures.
inline constexpr std::size_t kMaxPrivateChunkBytes = 64 * 1024;

enum class ChunkStatus { Found, NotPng, Absent, Damaged };

struct ChunkRead {
    ChunkStatus status = ChunkStatus::Absent;
    std::vector<std::byte> payload;  // when Found
    std::string problem;             // why it is NotPng or Damaged
};

// The PNG with the chunk placed right after IHDR; nullopt with problem set
// when png is no PNG, the type is not four letters or the payload too large.
std::optional<std::vector<std::byte>> InsertPngChunk(std::span<const std::byte> png, std::string_view type,
                                                     std::span<const std::byte> payload,
                                                     std::string& problem);
// The first chunk of that type. Chunks before it must be whole and match
// their CRC; the walk stops at IEND.
ChunkRead FindPngChunk(std::span<const std::byte> png, std::string_view type);

}  // namespace platform
