// Text layout with the shipped fonts: line breaks, alignment, best fit and
// the fallback fonts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/ResourceStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::TextAnchor;
using engine::TextLayout;
using engine::UiRect;

// The tests hand these names to ResourceStore::Load and also compare them with what a glyph's face
// reports as its font name, so both have to agree with the shipped files.
constexpr const char* kNanum = "font/NanumGothic";
constexpr const char* kMigu = "font/migu-1p-regular";
constexpr const char* kLabels = "font/NotoSansSC-Labels";

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() { text.SetFontSize(20); }

    // Stores the value in the shared text component before laying it out, so every call replaces
    // the text that an earlier result refers to.
    TextLayout::Result Lay(const std::string& value, const UiRect& rect, float scale = 1.0f) {
        text.SetText(value);
        return TextLayout::Lay(fonts, text, rect, scale);
    }
    // Cuts the lines out of the component's current text, where begin and end are byte offsets and
    // end is exclusive. A result has to be passed in before the next Lay or WidthOf, or its
    // offsets are applied to another string.
    std::vector<std::string> Lines(const TextLayout::Result& result) const {
        std::vector<std::string> lines;
        for (const auto& line : result.lines)
            lines.push_back(text.GetText().substr(line.begin, line.end - line.begin));
        return lines;
    }
    // One unbroken line's width at the text's size.
    float WidthOf(const std::string& value) {
        // Wrapping is off for the measurement only. The caller's setting is put back, but the
        // measured string stays in the text component.
        const bool wrap = std::exchange(text.wrap, false);
        const float width = Lay(value, kWide).lines.at(0).width;
        text.wrap = wrap;
        return width;
    }
    // The box starts inside out, so the first glyph sets both corners. Without glyphs it stays
    // inverted, so a caller has to make sure that there are some.
    static UiRect Bounds(const TextLayout::Result& result) {
        UiRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const auto& glyph : result.glyphs)
            box = {glm::min(box.min, glyph.rect.min), glm::max(box.max, glyph.rect.max)};
        return box;
    }
    void UseFont(const char* name) { text.SetFont(store.Load<engine::Font>(name)); }

    // Coordinates run upwards, so max.y is the top edge. The rect is wide enough that the short
    // strings laid out in it stay on one line.
    static inline const UiRect kWide{{0, 0}, {4000, 400}};
    // The store is declared before the library that is built from it: members are constructed in
    // this order and destroyed in reverse.
    engine::ResourceStore store{VQ_CONTENT_DIR};
    engine::FontLibrary fonts{store};
    engine::Text text;
};

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFitsAndDropsTheSpacesAtTheBreak) {
    // The room holds "one two" with 2 units to spare, and the assertion makes sure that the third
    // word does not fit as well. The text laid out has two spaces before "three": the lines cover
    // bytes 0 to 7 and 9 to 14, and both spaces belong to neither.
    const float room = WidthOf("one two") + 2.0f;
    ASSERT_LT(room, WidthOf("one two three"));
    const auto wrapped = Lay("one two  three", {{0, 0}, {room, 400}});
    EXPECT_EQ(Lines(wrapped), (std::vector<std::string>{"one two", "three"}));
    EXPECT_TRUE(wrapped.fits);
    for (const auto& line : wrapped.lines) EXPECT_LE(line.width, room);

    text.wrap = false;
    const auto unwrapped = Lay("one two  three", {{0, 0}, {room, 400}});
    EXPECT_EQ(Lines(unwrapped), (std::vector<std::string>{"one two  three"}));
    EXPECT_FALSE(unwrapped.fits) << "too wide for the rect";
}

TEST_F(TextLayoutTest, BreaksAtLineFeedsAlwaysAndKeepsEmptyLines) {
    // With wrapping off only the line feeds can break the text. The middle line is empty, with
    // begin equal to end, but still counts as a line.
    text.wrap = false;
    EXPECT_EQ(Lines(Lay("first\n\nthird", kWide)), (std::vector<std::string>{"first", "", "third"}));
}

TEST_F(TextLayoutTest, BreaksBetweenCjkCharactersButNotBeforeClosingMarks) {
    struct Case {
        const char* text;
        const char* measured;  // what must still fit on the first line
        std::vector<std::string> lines;
    };
    // In the last case the break falls between two kana although there is a space earlier in the
    // line: a break between CJK characters counts as much as one at a space, and the later one
    // that fits wins.
    const Case cases[] = {
        {"あいうえおかきく", "あいうえお", {"あいうえお", "かきく"}},
        {"한국어텍스트", "한국어", {"한국어", "텍스트"}},
        // The full stop may not start a line: its character goes down with it.
        {"あいうえ。かき", "あいうえ", {"あいう", "え。かき"}},
        {"Tap ボタンを", "Tap ボタ", {"Tap ボタ", "ンを"}},
    };
    for (const auto& c : cases) {
        // The width is measured before Lay stores the case's text, so Lines below reads the right
        // string. The extra unit keeps rounding from pushing the last measured character down.
        const auto result = Lay(c.text, {{0, 0}, {WidthOf(c.measured) + 1.0f, 400}});
        EXPECT_EQ(Lines(result), c.lines) << c.text;
    }
}

TEST_F(TextLayoutTest, PlacesTheBlockByItsAlignment) {
    const UiRect rect{{100, 200}, {400, 500}};
    text.alignment = TextAnchor::UpperLeft;
    const auto reference = Lay("Align", rect);
    const UiRect upperLeft = Bounds(reference);
    ASSERT_FALSE(reference.glyphs.empty());
    // The bounds are those of the drawn glyphs, which need not start exactly where the line does,
    // hence the tolerance. The top is allowed half the pixel size: at 20 pixels it has to lie
    // between 490 and 500.
    EXPECT_NEAR(upperLeft.min.x, rect.min.x, 3.0f);
    EXPECT_LE(upperLeft.max.y, rect.max.y);
    EXPECT_GT(upperLeft.max.y, rect.max.y - 0.5f * static_cast<float>(reference.pixelSize));

    // What the text leaves free in the rect is the whole distance it can move. The width and
    // height come from the layout and not from the glyph bounds, because the block is aligned by
    // them.
    const float spareX = rect.Size().x - reference.lines[0].width;
    const float spareY = rect.Size().y - reference.height;
    for (int anchor = 0; anchor < 9; ++anchor) {
        text.alignment = static_cast<TextAnchor>(anchor);
        const UiRect box = Bounds(Lay("Align", rect));
        // The anchors are numbered row by row from the upper left. Anchor 5 is column 2 and row 1,
        // so it moves right by all of the spare width and down by half of the spare height; down
        // is negative.
        const glm::vec2 expected(spareX * static_cast<float>(anchor % 3) / 2,
                                 -spareY * static_cast<float>(anchor / 3) / 2);
        // Comparing with the upper left box cancels the gap between a glyph's edge and its line's
        // edge, which is the same for every anchor.
        EXPECT_NEAR(box.min.x - upperLeft.min.x, expected.x, 1.0f) << "anchor " << anchor;
        EXPECT_NEAR(box.min.y - upperLeft.min.y, expected.y, 1.0f) << "anchor " << anchor;
    }
}

TEST_F(TextLayoutTest, CentresEachLineOnItsOwnAndSpacesLinesByTheLineSpacing) {
    text.alignment = TextAnchor::MiddleCenter;
    const UiRect rect{{0, 0}, {600, 600}};
    const auto result = Lay("a\nmuch longer line", rect);
    ASSERT_EQ(result.lines.size(), 2u);
    for (const auto& glyph : result.glyphs) {
        // The letter a occurs only in the first line, so the character alone tells which line a
        // glyph belongs to. A second line containing an a would be checked against the wrong
        // width.
        const auto& line = glyph.character == U'a' ? result.lines[0] : result.lines[1];
        EXPECT_GE(glyph.rect.min.x, rect.Center().x - line.width / 2 - 2.0f);
        EXPECT_LE(glyph.rect.max.x, rect.Center().x + line.width / 2 + 2.0f);
    }
    text.lineSpacing = 2.0f;
    const float single = result.height;
    const float twice = Lay("a\nmuch longer line", rect).height;
    // With line height h and advance s, the two lines take h + s at single and h + 2s at double
    // spacing, so both differences are s. The one-line text is laid out at double spacing too, so
    // this also needs the spacing to count only between lines.
    EXPECT_NEAR(twice - single, single - Lay("a", rect).height, 1.0f) << "one more line height";
}

TEST_F(TextLayoutTest, PixelSizeIsTheFontSizeTimesTheCanvasScale) {
    EXPECT_EQ(Lay("x", kWide, 1.0f).pixelSize, 20);
    EXPECT_EQ(Lay("x", kWide, 2.5f).pixelSize, 50);
}

TEST_F(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFitsDownToTheFloor) {
    text.SetFontSize(40);
    text.bestFit = true;
    const std::string sentence = "a sentence that needs several lines";
    struct Case {
        UiRect rect;
        bool shrinks;
        bool fits;
    };
    const Case cases[] = {
        {{{0, 0}, {2000, 200}}, false, true},  // fits at its own size
        {{{0, 0}, {220, 90}}, true, true},
        {{{0, 0}, {20, 5}}, true, false},  // not even at the floor
    };
    for (const auto& c : cases) {
        const auto fitted = Lay(sentence, c.rect);
        EXPECT_EQ(fitted.pixelSize < 40, c.shrinks) << fitted.pixelSize;
        EXPECT_EQ(fitted.fits, c.fits) << fitted.pixelSize;
        if (c.shrinks && c.fits) {
            // Shows that the size found is the largest: one size up, with best fit off, has to
            // overflow. Left on, best fit would shrink the text again and report that it fits. The
            // canvas scale is 1 here, so a pixel size can be set as a font size.
            text.bestFit = false;
            text.SetFontSize(fitted.pixelSize + 1);
            EXPECT_FALSE(Lay(sentence, c.rect).fits) << "one size up no longer fits";
            // The next case has to start from size 40 with best fit on again.
            text.SetFontSize(40);
            text.bestFit = true;
        }
        if (!c.fits) {
            // At the floor the shrinking stops and the text is laid out all the same, with fits
            // left false.
            EXPECT_EQ(fitted.pixelSize, TextLayout::kBestFitMinSize);
        }
    }
}

TEST_F(TextLayoutTest, CharactersTheFontLacksComeFromTheFallbackFonts) {
    struct Case {
        const char* font;
        const char* text;
        std::vector<const char*> fonts;  // per visible glyph
    };
    const Case cases[] = {
        // Nanum Gothic has the common kana but not the iteration marks or ゔ.
        {kNanum, "Aゔゝ", {kNanum, kMigu, kMigu}},
        {kMigu, "あ한", {kMigu, kNanum}},
        {nullptr, "A体", {kNanum, kMigu}},               // no font: Nanum Gothic first
        {kNanum, "读取简", {kLabels, kNanum, kLabels}},  // simplified forms from the labels' font
    };
    // The font is chosen for each character and not for a whole run: in the last case the middle
    // character stays in the primary font between two from the labels' font.
    for (const auto& c : cases) {
        // Null is set explicitly, or the case without a font would keep the one from the case
        // before.
        text.SetFont(c.font ? store.Load<engine::Font>(c.font) : nullptr);
        const auto result = Lay(c.text, kWide);
        // Has to stop the test on a mismatch, because the loop below indexes the glyphs by the
        // expected fonts.
        ASSERT_EQ(result.glyphs.size(), c.fonts.size()) << c.text;
        for (std::size_t i = 0; i < c.fonts.size(); ++i)
            EXPECT_EQ(result.glyphs[i].face->GetFont().Name(), c.fonts[i]) << c.text << " glyph " << i;
    }
}

// A private-use character is in no shipped font: it shows as the primary
// font's missing-glyph box and the text around it is laid out as usual.
TEST_F(TextLayoutTest, ACharacterNoFontHasDrawsTheMissingGlyphBoxAndTakesItsRoom) {
    UseFont(kNanum);
    const auto result = Lay("\uE000体中文", kWide);
    ASSERT_EQ(result.glyphs.size(), 4u);
    // Index 0 is the missing-glyph entry in TrueType and OpenType fonts, so any other index means
    // a real glyph.
    EXPECT_EQ(result.glyphs[0].glyphIndex, 0u);
    EXPECT_EQ(result.glyphs[0].face->GetFont().Name(), kNanum);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_NE(result.glyphs[i].glyphIndex, 0u);
        EXPECT_GE(result.glyphs[i].rect.min.x, result.glyphs[i - 1].rect.max.x - 1.0f)
            << "no overlap at " << i;
    }
    // The literal is split because a hex escape takes every hex digit that follows, and the b
    // would become part of it. The byte 0xFF is never valid in UTF-8, yet it has to stay inside
    // the line's byte range.
    EXPECT_EQ(Lines(Lay("a\xff"
                        "b",
                        kWide)),
              (std::vector<std::string>{"a\xff"
                                        "b"}))
        << "a malformed byte takes one place";
}

TEST_F(TextLayoutTest, GlyphsSampleTheirOwnPixelsOnThePage) {
    const auto result = Lay("Hg", kWide);
    ASSERT_EQ(result.glyphs.size(), 2u);
    for (const auto& glyph : result.glyphs) {
        const auto& source = *glyph.source;
        ASSERT_TRUE(source.page);
        // The texture coordinates run from 0 to 1 over the page, so the page size turns them into
        // texels. The absolute value is needed because the vertical coordinate falls from uvMin to
        // uvMax. Texels, bitmap and rect must agree exactly, one texel to a pixel.
        const glm::vec2 texels =
            glm::abs(glyph.uvMax - glyph.uvMin) * static_cast<float>(engine::GlyphPage::kSize);
        EXPECT_EQ(texels, glm::vec2(source.size));
        EXPECT_EQ(glyph.rect.Size(), glm::vec2(source.size));
        EXPECT_GT(glyph.uvMin.y, glyph.uvMax.y) << "the bitmap's top row is at the rect's top";
        // Coverage at the glyph's place on the page, nothing just outside it.
        const auto& pixels = source.page->Pixels();
        // Counts the pixels covered by more than half, stepping through the page row by row from
        // the glyph's place.
        int covered = 0;
        for (int y = 0; y < source.size.y; ++y)
            for (int x = 0; x < source.size.x; ++x)
                covered +=
                    pixels[static_cast<std::size_t>((source.pagePosition.y + y) * engine::GlyphPage::kSize +
                                                    source.pagePosition.x + x)] > 128;
        EXPECT_GT(covered, 10);
        // The pixel right above the glyph's top left corner has to be empty, so that sampling at
        // the edge picks up no neighbour. The index is valid only if glyphs are placed from row 1
        // of the page on.
        EXPECT_EQ(pixels[static_cast<std::size_t>((source.pagePosition.y - 1) * engine::GlyphPage::kSize +
                                                  source.pagePosition.x)],
                  0);
    }
    EXPECT_NE(result.glyphs[0].source, result.glyphs[1].source);
    // The g is the second glyph of "Hg" and the first of "gH". Both point to the same source, so
    // the second layout reused the bitmap.
    EXPECT_EQ(Lay("gH", kWide).glyphs[0].source, result.glyphs[1].source) << "rasterised once per size";
}

}  // namespace
