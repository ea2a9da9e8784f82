/*
 * Maps each byte of the text to a glyph, then either sums the advances or walks a pen along the
 * baseline, blending each glyph's coverage from its atlas page into the image. Both methods share
 * one lookup, so they substitute and skip characters alike. Glyphs are spaced by advance alone,
 * without kerning.
 */
#include "engine/ui/TextStamp.h"

#include <cmath>

#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {
namespace {

// The first face of the chain that has the character, with its glyph.
std::pair<FontFace*, unsigned> Lookup(FontLibrary& fonts, char character) {
    // Works byte by byte, so a two-byte UTF-8 character comes out as two question marks.
    const char32_t c = static_cast<unsigned char>(character) < 0x80 ? static_cast<char32_t>(character) : U'?';
    for (FontFace* face : fonts.Chain(nullptr))
        if (const unsigned glyph = face->GlyphIndex(c)) return {face, glyph};
    return {nullptr, 0};
}

}  // namespace

int TextStamp::Width(FontLibrary& fonts, std::string_view text, int pixelSize) {
    float width = 0.0f;
    for (char c : text)
        if (auto [face, glyph] = Lookup(fonts, c); face)
            width += fonts.AtlasFor(*face, pixelSize).Advance(glyph);
    // Rounded once over the sum: three advances of 7.4 give 22, where rounding each would give 21.
    return static_cast<int>(std::lround(width));
}

void TextStamp::Draw(FontLibrary& fonts, std::string_view text, int pixelSize, glm::u8vec3 colour,
                     RgbImage& image, int x, int baseline) {
    float pen = static_cast<float>(x);
    for (char c : text) {
        auto [face, index] = Lookup(fonts, c);
        if (!face) continue;
        auto& atlas = fonts.AtlasFor(*face, pixelSize);
        const auto& glyph = atlas.Rasterised(index);
        if (glyph.page) {
            const auto& coverage = glyph.page->Pixels();
            // Only the drawing position is rounded; the pen keeps its fraction so errors do not
            // add up along the line.
            const int left = static_cast<int>(std::lround(pen)) + glyph.bearing.x;
            const int top = baseline - glyph.bearing.y;
            for (int gy = 0; gy < glyph.size.y; ++gy) {
                const int py = top + gy;
                if (py < 0 || py >= image.height) continue;
                for (int gx = 0; gx < glyph.size.x; ++gx) {
                    const int px = left + gx;
                    if (px < 0 || px >= image.width) continue;
                    const auto at = static_cast<std::size_t>(glyph.pagePosition.y + gy) * GlyphPage::kSize +
                                    static_cast<std::size_t>(glyph.pagePosition.x + gx);
                    const unsigned alpha = coverage[at];
                    auto* pixel = &image.rgb[(static_cast<std::size_t>(py) * image.width + px) * 3];
                    // Alpha 0 keeps the pixel and 255 replaces it; colour 200 at alpha 128 over 0
                    // gives 25600 / 255, cut to 100.
                    for (int ch = 0; ch < 3; ++ch)
                        pixel[ch] = static_cast<std::uint8_t>(
                            (pixel[ch] * (255u - alpha) + colour[ch] * alpha) / 255u);
                }
            }
        }
        pen += glyph.advance;
    }
}

}  // namespace engine
