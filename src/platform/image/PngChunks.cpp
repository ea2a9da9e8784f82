/*
 * Writes and finds single chunks in a PNG held in memory, without decoding the picture.
 * InsertPngChunk copies signature and IHDR, appends the new chunk with its CRC, then copies the
 * rest unchanged. FindPngChunk walks from the signature chunk by chunk and checks bounds and CRC
 * before it looks at a type. Both read through helpers that do no bounds checks, so sizes have to
 * be tested first.
 */
#include "platform/image/PngChunks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "codec/Crc32.h"

namespace platform {
namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC
// The largest length PNG allows.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

// Big-endian, as PNG stores its numbers: 00 00 00 0D gives 13. The caller makes sure that four
// bytes exist from at on.
std::uint32_t ReadU32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint32_t>(bytes[at + i]);
    return value;
}

void AppendU32(std::vector<std::byte>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::byte>((value >> shift) & 0xFFu));
}

bool HasSignature(std::span<const std::byte> png) {
    return png.size() >= kSignature.size() &&
           std::memcmp(png.data(), kSignature.data(), kSignature.size()) == 0;
}

bool IsChunkType(std::string_view type) {
    return type.size() == 4 &&
           std::ranges::all_of(type, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Here at is the start of a chunk, whose type follows the four length bytes. The view points into
// png and lives no longer than it.
std::string_view TypeAt(std::span<const std::byte> png, std::size_t at) {
    return {reinterpret_cast<const char*>(png.data() + at + 4), 4};
}

}  // namespace

std::optional<std::vector<std::byte>> InsertPngChunk(std::span<const std::byte> png, std::string_view type,
                                                     std::span<const std::byte> payload,
                                                     std::string& problem) {
    if (!IsChunkType(type)) {
        problem = "\"" + std::string(type) + "\" is no chunk type";
        return std::nullopt;
    }
    if (payload.size() > kMaxPrivateChunkBytes) {
        problem = "the chunk holds " + std::to_string(payload.size()) + " bytes, more than " +
                  std::to_string(kMaxPrivateChunkBytes);
        return std::nullopt;
    }
    // 8 signature bytes, 12 of overhead and 13 of IHDR data make 33, the offset where the new
    // chunk goes.
    const std::size_t afterHeader = kSignature.size() + kChunkOverhead + 13;
    // The size test stands before the reads at offset 8, so a short file is refused without
    // reading past its end.
    if (!HasSignature(png) || png.size() < afterHeader || TypeAt(png, kSignature.size()) != "IHDR" ||
        ReadU32(png, kSignature.size()) != 13) {
        problem = "not a PNG file with its header first";
        return std::nullopt;
    }
    std::vector<std::byte> out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(afterHeader));
    AppendU32(out, static_cast<std::uint32_t>(payload.size()));
    // Kept as an index, since the appends below may move the vector's storage. The CRC covers type
    // and payload but not the length, so it starts here.
    const std::size_t typeAt = out.size();
    for (char c : type) out.push_back(static_cast<std::byte>(c));
    out.insert(out.end(), payload.begin(), payload.end());
    AppendU32(out, vestiqora::codec::Crc32(std::span(out).subspan(typeAt)));
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(afterHeader), png.end());
    return out;
}

ChunkRead FindPngChunk(std::span<const std::byte> png, std::string_view type) {
    if (!HasSignature(png)) return {ChunkStatus::NotPng, {}, "not a PNG file"};
    std::size_t at = kSignature.size();
    while (true) {
        // The position never passes the end, because each step forward was checked to fit; the
        // subtraction therefore can't wrap.
        if (png.size() - at < kChunkOverhead) return {ChunkStatus::Damaged, {}, "the file is cut short"};
        const std::uint32_t length = ReadU32(png, at);
        // At least 12 bytes remain at this point, so taking off the overhead can't wrap either.
        // Comparing what is left with length avoids a sum that might overflow.
        if (length > kMaxChunkLength || png.size() - at - kChunkOverhead < length)
            return {ChunkStatus::Damaged, {}, "a chunk runs past the end of the file"};
        const auto typeAndData = png.subspan(at + 4, 4 + std::size_t{length});
        if (vestiqora::codec::Crc32(typeAndData) != ReadU32(png, at + 8 + length))
            return {ChunkStatus::Damaged,
                    {},
                    "chunk \"" + std::string(TypeAt(png, at)) + "\" does not match its checksum"};
        const auto found = TypeAt(png, at);
        // Tested before the end marker, so a search for "IEND" itself gives Found. When a type
        // occurs twice, the first one wins.
        if (found == type) {
            const auto data = typeAndData.subspan(4);
            return {ChunkStatus::Found, {data.begin(), data.end()}, {}};
        }
        if (found == "IEND") return {ChunkStatus::Absent, {}, {}};
        // From IHDR at 8 with length 13 this moves to 33; a chunk there with 5 data bytes leads on
        // to 50.
        at += kChunkOverhead + length;
    }
}

}  // namespace platform
