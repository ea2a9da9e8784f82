/*
 * Opens one FreeType face on a font's bytes and hands it out set to the pixel size each caller
 * asks for.
 */
#include "engine/ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/runtime/Logger.h"
#include "engine/ui/Font.h"

namespace engine {

FontFace::FontFace(FT_LibraryRec_* library, std::shared_ptr<const Font> source) : font(std::move(source)) {
    const auto& data = font->Data();
    // FreeType reads these bytes in place for as long as the face is open, so the font member must
    // outlive it.
    if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) != 0) {
        Logger::LogError("Font " + font->Name() + ": FreeType cannot open it");
        face = nullptr;
    }
}

FontFace::~FontFace() {
    if (face) FT_Done_Face(face);
}

unsigned FontFace::GlyphIndex(char32_t character) const {
    return face ? FT_Get_Char_Index(face, character) : 0;
}

FT_FaceRec_* FontFace::SizedTo(int pixelSize) {
    // Callers asking for the same size in a row cost no FreeType call.
    if (face && pixelSize != currentSize) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        currentSize = pixelSize;
    }
    return face;
}

}  // namespace engine
