// The HTML colour notation of the style tables.
#include <gtest/gtest.h>

#include "app/model/HtmlColor.h"

namespace {

using vestiqora::ParseHtmlColor;

// Runs the colour parser over accepted spellings with their expected RGBA values, then over near
// misses that must give no colour. Channels lie between 0 and 1, and alpha is 1 where the text has
// none.
struct Valid {
    const char* text;
    glm::vec4 expected;
};

TEST(HtmlColor, ReadsTheFourHexFormsAndTheBasicNames) {
    // In the short forms each digit is doubled: the last 8 of #0f08 becomes 0x88, which is 136 /
    // 255.
    const Valid cases[] = {
        {"#F00", {1, 0, 0, 1}},
        {"#0f08", {0, 1, 0, 0x88 / 255.0f}},
        {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
        {"#FFFFFF80", {1, 1, 1, 0x80 / 255.0f}},
        {"#aBcDeF", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1}},
        {"#00000000", {0, 0, 0, 0}},
        {"red", {1, 0, 0, 1}},
        {"White", {1, 1, 1, 1}},
        {"GREY", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"navy", {0, 0, 128 / 255.0f, 1}},
        {"orange", {1, 165 / 255.0f, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto color = ParseHtmlColor(c.text);
        ASSERT_TRUE(color) << c.text;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ((*color)[i], c.expected[i]) << c.text << " channel " << i;
    }
}

TEST(HtmlColor, RefusesEverythingElse) {
    // Wrong digit counts, a missing hash, stray spaces and a name with extra letters must all
    // fail.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "FF0000",
                             "#FF 000", " red", "red ", "reddish", "#-12", "rgb(1,2,3)", "null"})
        EXPECT_FALSE(ParseHtmlColor(text)) << '"' << text << '"';
}

}  // namespace
