// Base32 of outfit codes: every byte count round-trips, the forgiving
// readings of hand-copied text, and what is refused.
#include <gtest/gtest.h>

#include <vector>

#include "codec/Base32.h"

namespace {

using vestiqora::codec::DecodeBase32;
using vestiqora::codec::EncodeBase32;

// std::byte has no implicit conversion from int, so a plain braced list of numbers could not
// initialise the vector.
std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    for (int v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

// The byte is appended after the checks, so the first pass covers empty input and the last one 11
// bytes, past two full 5-byte groups.
TEST(Base32, EveryLengthRoundTripsAndTheTextHasOnlyAlphabetCharacters) {
    std::vector<std::byte> bytes;
    for (int n = 0; n < 12; ++n) {
        const auto text = EncodeBase32(bytes);
        // Bits divided by five, rounded up: 1 byte gives (8 + 4) / 5 = 2 characters, 5 bytes give
        // 44 / 5 = 8.
        EXPECT_EQ(text.size(), (bytes.size() * 8 + 4) / 5);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos) << text;
        std::string error;
        const auto back = DecodeBase32(text, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, bytes);
        bytes.push_back(static_cast<std::byte>(0x9D * n + 7));
    }
}

TEST(Base32, KnownValuesAndHandCopiedVariantsReadTheSame) {
    // Cut into fives, these 48 bits read 0 to 8 in order, then 010 is left over; filled with two
    // zero bits it becomes 01000, a second 8.
    const auto bytes = Bytes({0x00, 0x44, 0x32, 0x14, 0xC7, 0x42});
    EXPECT_EQ(EncodeBase32(bytes), "0123456788");
    for (const char* variant : {"0123456788", "o123456788", "O1-23456788", "0l23 4567 88"}) {
        std::string error;
        const auto back = DecodeBase32(variant, error);
        ASSERT_TRUE(back) << variant << ": " << error;
        EXPECT_EQ(*back, bytes) << variant;
    }
}

TEST(Base32, TextNoCodeCouldBeIsRefused) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Nine characters hold 45 bits, but 5 bytes need only eight characters, so no encoder output
    // has that length. Ten characters carry 6 bytes and two spare bits, which must be zero: a
    // final 9 is 01001 and leaves 01. Character positions in the message count from 1.
    const Case cases[] = {
        {"01234567U8", "character 9 is not a code character"},
        {"012345678", "the code has 9 characters, a length no code has"},
        {"0", "the code has 1 characters, a length no code has"},
        {"0123456789", "the code's last character is not one a code ends with"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeBase32(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
