// The glyphs of one font face at one pixel size: their metrics, asked for
// while text is measured, and their pixels, rasterised on first draw into
// 8-bit pages (a new page when the last one is full).
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/GlyphPage.h"

namespace engine {

class FontFace;

class GlyphAtlas {
public:
    struct Glyph {
        float advance = 0.0f;   // pen advance, pixels
        glm::ivec2 bearing{0};  // the bitmap's left and top edge from the pen on the baseline (y up)
        glm::ivec2 size{0};     // bitmap pixels
        std::shared_ptr<GlyphPage> page;  // nothing to draw when null (a space)
        glm::ivec2 pagePosition{0};       // the bitmap's top-left pixel on the page
    };

    GlyphAtlas(FontFace& face, int pixelSize);

    int PixelSize() const { return pixelSize; }
    // From the baseline, y up, in pixels (descender negative).
    float Ascender() const { return ascender; }
    float Descender() const { return descender; }
    float LineHeight() const { return lineHeight; }

    float Advance(unsigned glyphIndex);
    // Pen offset between two glyphs of this face, pixels.
    float Kerning(unsigned left, unsigned right);
    // The glyph with its pixels on a page.
    const Glyph& Rasterised(unsigned glyphIndex);

private:
    struct Entry {
        Glyph glyph;
        bool rasterised = false;
    };

    Entry& Measured(unsigned glyphIndex);
    void Place(Glyph& glyph);

    FontFace& face;
    int pixelSize;
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
    bool hasKerning = false;
    std::unordered_map<unsigned, Entry> entries;
    std::vector<std::shared_ptr<GlyphPage>> pages;
};

}  // namespace engine
