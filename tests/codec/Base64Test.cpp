/*
 * Pins Base64 down in both directions: known pairs must encode and decode to each other, and the
 * decoder must refuse any near miss in the second table. Being strict means each byte string has
 * one accepted text, so line breaks, the - and _ characters and stray padding are errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/Base64.h"

namespace vestiqora::codec {
namespace {

TEST(Base64, EncodesTheStandardAlphabetWithPadding) {
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {std::string("\xfb\xff\x00", 3), "+/8A"},
        {R"({"userkey":"alice@example.com.g"})", "eyJ1c2Vya2V5IjoiYWxpY2VAZXhhbXBsZS5jb20uZyJ9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text);
        std::string error;
        const auto back = DecodeBase64(c.text, error);
        ASSERT_TRUE(back.has_value()) << c.text << ": " << error;
        EXPECT_EQ(*back, c.bytes);
    }
}

TEST(Base64, RefusesWhatIsNotStrictBase64) {
    // In "Zh==" the h is 100001, whose low four bits belong to no byte and must be zero, as in
    // "Zg=="; "Zm9=" fails likewise on its low two bits. A trailing newline makes five characters,
    // so the length is what gets reported.
    const struct {
        const char* text;
        const char* errorHas;
    } cases[] = {
        {"Zm9", "multiple of 4"},
        {"Zm9v\n", "multiple of 4"},
        {"Zm 9", "outside the alphabet"},
        {"Zm9-", "outside the alphabet"},
        {"Zm9_", "outside the alphabet"},
        {"Z===", "outside the alphabet"},
        {"=Zm9", "outside the alphabet"},
        {"Zg=a", "outside the alphabet"},
        {"Zh==", "padding bits"},
        {"Zm9=", "padding bits"},
        {"Zm9vYg==Zg==", "outside the alphabet"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeBase64(c.text, error).has_value()) << c.text;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.text << ": " << error;
    }
}

}  // namespace
}  // namespace vestiqora::codec
