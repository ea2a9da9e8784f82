/*
 * Serves text measuring and drawing from a cache keyed by glyph index. Measuring creates an entry
 * that holds only the advance; the first Rasterised call renders the pixels and copies them to a
 * page. Other atlases may have resized the shared face in between, so each method fetches it
 * through SizedTo before using it.
 */
#include "engine/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/ui/FontFace.h"

namespace engine {
namespace {

// Outlines only: some CJK fonts carry 1-bit bitmaps for small sizes, which
// would draw without anti-aliasing.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;

// FreeType's 26.6 fixed point has 64 units to the pixel, so 96 becomes 1.5.
float Pixels(FT_Pos fixed26Dot6) { return static_cast<float>(fixed26Dot6) / 64.0f; }

}  // namespace

GlyphAtlas::GlyphAtlas(FontFace& owner, int size) : face(owner), pixelSize(size) {
    if (FT_Face ft = face.SizedTo(pixelSize)) {
        ascender = Pixels(ft->size->metrics.ascender);
        descender = Pixels(ft->size->metrics.descender);
        lineHeight = Pixels(ft->size->metrics.height);
        hasKerning = FT_HAS_KERNING(ft);
    }
}

GlyphAtlas::Entry& GlyphAtlas::Measured(unsigned glyphIndex) {
    // The entry stays even if the load below fails, with advance 0, so the glyph is not loaded
    // again for measuring. References to it survive later insertions into the unordered_map.
    auto [it, added] = entries.try_emplace(glyphIndex);
    if (!added) return it->second;
    FT_Face ft = face.SizedTo(pixelSize);
    if (ft && FT_Load_Glyph(ft, glyphIndex, kLoadFlags) == 0)
        it->second.glyph.advance = Pixels(ft->glyph->advance.x);
    return it->second;
}

float GlyphAtlas::Advance(unsigned glyphIndex) { return Measured(glyphIndex).glyph.advance; }

float GlyphAtlas::Kerning(unsigned left, unsigned right) {
    // Index 0 stands for a missing glyph, which takes part in no kerning pair.
    if (!hasKerning || left == 0 || right == 0) return 0.0f;
    FT_Vector delta{};
    FT_Get_Kerning(face.SizedTo(pixelSize), left, right, FT_KERNING_DEFAULT, &delta);
    return Pixels(delta.x);
}

const GlyphAtlas::Glyph& GlyphAtlas::Rasterised(unsigned glyphIndex) {
    Entry& entry = Measured(glyphIndex);
    if (entry.rasterised) return entry.glyph;
    // Set before the work, so a glyph that fails or has no pixels is not rendered again on each
    // draw.
    entry.rasterised = true;
    FT_Face ft = face.SizedTo(pixelSize);
    if (!ft || FT_Load_Glyph(ft, glyphIndex, kLoadFlags) != 0 ||
        FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return entry.glyph;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return entry.glyph;
    Glyph& glyph = entry.glyph;
    glyph.bearing = {ft->glyph->bitmap_left, ft->glyph->bitmap_top};
    glyph.size = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    Place(glyph);
    // The bitmap belongs to the face's single glyph slot, which the next load overwrites, so its
    // pixels are copied now.
    if (glyph.page) glyph.page->Write(glyph.pagePosition, glyph.size, bitmap.buffer, bitmap.pitch);
    return glyph;
}

// A glyph too big for an empty page is left without pixels.
void GlyphAtlas::Place(Glyph& glyph) {
    std::optional<glm::ivec2> at;
    if (!pages.empty()) at = pages.back()->Reserve(glyph.size);
    if (!at) {
        auto page = std::make_shared<GlyphPage>();
        at = page->Reserve(glyph.size);
        if (!at) return;
        // Added only once the glyph has its place, so an oversized glyph leaves no empty page
        // behind.
        pages.push_back(std::move(page));
    }
    glyph.page = pages.back();
    glyph.pagePosition = *at;
}

}  // namespace engine
