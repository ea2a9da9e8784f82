// Lays a text element out in screen pixels: decodes its UTF-8, takes each
// character from the first font of its chain that has it, breaks lines (at
// spaces and around CJK characters when wrapping, always at "\n"), aligns
// the block in the rect, shrinks the size for best fit, and rasterises the
// glyphs it places into their atlases.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FontFace;
class FontLibrary;
class Text;

class TextLayout {
public:
    // Best fit never goes below this size (canvas units).
    static constexpr int kBestFitMinSize = 10;

    struct Glyph {
        UiRect rect;            // screen pixels
        glm::vec2 uvMin{0.0f};  // at rect.min, on the glyph's page
        glm::vec2 uvMax{0.0f};  // at rect.max
        const GlyphAtlas::Glyph* source = nullptr;
        const FontFace* face = nullptr;
        unsigned glyphIndex = 0;  // 0: no font has the character (the primary font's missing-glyph box)
        char32_t character = 0;
    };
    struct Line {
        std::size_t begin = 0, end = 0;  // bytes of the text, without the spaces it ends in
        float width = 0.0f;              // pixels
    };
    struct Result {
        std::vector<Glyph> glyphs;  // the visible ones, in text order
        std::vector<Line> lines;
        int pixelSize = 0;
        float height = 0.0f;  // of the block of lines, pixels
        bool fits = true;     // every line inside the rect's width and the block inside its height
    };

    // fontSize x scale is the pixel size.
    static Result Lay(FontLibrary& fonts, const Text& text, const UiRect& rect, float scale);

private:
    struct Item {
        char32_t character = 0;
        std::size_t begin = 0, end = 0;  // bytes
        FontFace* face = nullptr;
        unsigned glyphIndex = 0;
        float advance = 0.0f;
        float kerning = 0.0f;  // against the item before, when both come from one face
    };
    struct Measure {
        std::vector<Line> lines;  // begin, end as item indices here
        float widest = 0.0f;
        float height = 0.0f;
    };

    TextLayout(FontLibrary& fonts, const Text& text, const UiRect& rect);
    void Decode(std::string_view utf8);
    Measure MeasureAt(int pixelSize);
    bool Fits(const Measure& measure) const;
    int BestFitSize(int largest, int smallest);
    float Width(std::size_t begin, std::size_t end) const;
    std::size_t TrimmedEnd(std::size_t begin, std::size_t end) const;
    bool CanBreakBefore(std::size_t index) const;
    void Place(const Measure& measure, int pixelSize, Result& result);

    FontLibrary& fonts;
    const Text& text;
    UiRect rect;
    std::vector<FontFace*> chain;
    std::vector<Item> items;
};

}  // namespace engine
