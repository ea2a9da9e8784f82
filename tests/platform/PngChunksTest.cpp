// Private PNG chunks: written into an encoded picture that still decodes,
// found again, and every way a file from outside can fail to hold one.
#include <gtest/gtest.h>

#include "platform/image/FastPngEncoder.h"
#include "platform/image/PngChunks.h"
#include "platform/image/PngCodec.h"

namespace {

using platform::ChunkStatus;

// Three by two pixels at three bytes each make the 18 bytes. If encoding failed, value() would
// throw and end the test.
std::vector<std::byte> SmallPng() {
    platform::RgbPixels pixels{3, 2, std::vector<std::uint8_t>(18, 77)};
    std::string problem;
    return platform::EncodePngFast(pixels, problem).value();
}

// The products run past one byte and wrap: the last is 39 * 7 = 273, stored as 17. The payload
// therefore has bytes both below and above 127.
std::vector<std::byte> Payload() {
    std::vector<std::byte> payload;
    for (int i = 0; i < 40; ++i) payload.push_back(static_cast<std::byte>(i * 7));
    return payload;
}

TEST(PngChunks, AnInsertedChunkIsFoundAndThePictureStillDecodes) {
    std::string problem;
    const auto png = platform::InsertPngChunk(SmallPng(), "vqOf", Payload(), problem);
    ASSERT_TRUE(png) << problem;
    const auto found = platform::FindPngChunk(*png, "vqOf");
    EXPECT_EQ(found.status, ChunkStatus::Found);
    EXPECT_EQ(found.payload, Payload());
    const auto decoded = platform::DecodePng(*png, problem);
    ASSERT_TRUE(decoded) << problem;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(platform::FindPngChunk(*png, "abCd").status, ChunkStatus::Absent);
}

TEST(PngChunks, FilesThatHoldNoGoodChunkSayWhy) {
    std::string problem;
    const auto png = *platform::InsertPngChunk(SmallPng(), "vqOf", Payload(), problem);
    auto flipped = png;
    // The 8-byte signature and the 25-byte IHDR chunk end at 33, and length and type take 8 more.
    // Offset 46 is thus the sixth payload byte, and changing it breaks the chunk's CRC.
    flipped[33 + 8 + 5] ^= std::byte{0x10};  // a payload byte of the chunk after IHDR
    auto cut = png;
    // Leaves 51 bytes, so the chunk announces 40 payload bytes but only 10 are there.
    cut.resize(33 + 8 + 10);
    const std::vector<std::byte> text(20, std::byte{'x'});
    struct Case {
        const char* what;
        std::vector<std::byte> file;
        ChunkStatus status;
    };
    const Case cases[] = {
        {"a flipped byte", flipped, ChunkStatus::Damaged},
        {"a cut file", cut, ChunkStatus::Damaged},
        {"not a PNG", text, ChunkStatus::NotPng},
        {"nothing", {}, ChunkStatus::NotPng},
    };
    for (const auto& c : cases) {
        const auto read = platform::FindPngChunk(c.file, "vqOf");
        EXPECT_EQ(read.status, c.status) << c.what;
        EXPECT_TRUE(read.payload.empty()) << c.what;
    }
}

TEST(PngChunks, InsertRefusesWhatNoReaderCouldTake) {
    std::string problem;
    // A chunk type consists of four ASCII letters, so the digit rules this one out. The next call
    // fails for another reason: 40 zero bytes do not start with the PNG signature.
    EXPECT_FALSE(platform::InsertPngChunk(SmallPng(), "vq0f", Payload(), problem));
    EXPECT_FALSE(platform::InsertPngChunk(std::vector<std::byte>(40), "vqOf", Payload(), problem));
    // One byte over the limit.
    const std::vector<std::byte> large(platform::kMaxPrivateChunkBytes + 1);
    EXPECT_FALSE(platform::InsertPngChunk(SmallPng(), "vqOf", large, problem));
    EXPECT_NE(problem.find("more than"), std::string::npos);
}

}  // namespace
