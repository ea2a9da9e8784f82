/*
 * Turns a font into the list of open faces a text searches, and a face with a pixel size into a
 * glyph atlas. Faces open on first request and stay until the destructor, while the fallback fonts
 * load together the first time one is needed. AtlasFor stamps an atlas with the current frame and
 * Purge advances that frame, so a reference to an atlas holds only while it keeps being asked for.
 */
#include "engine/ui/FontLibrary.h"

#include <ft2build.h>

#include <algorithm>
#include FT_FREETYPE_H

#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

FontLibrary::FontLibrary(ResourceStore& store) : resources(store) {
    if (FT_Init_FreeType(&library) != 0) {
        Logger::LogError("FreeType does not start: no text is drawn");
        library = nullptr;
    }
}

// Atlases use their faces, and faces the library.
FontLibrary::~FontLibrary() {
    atlases.clear();
    faces.clear();
    if (library) FT_Done_FreeType(library);
}

FontFace* FontLibrary::FaceFor(const std::shared_ptr<const Font>& font) {
    if (!font || !library) return nullptr;
    // The face holds the font, so no other font can take its address.
    auto& face = faces[font.get()];
    // A face that failed to open stays in the map, so a bad font is tried and logged once.
    if (!face) face = std::make_unique<FontFace>(library, font);
    return face->Valid() ? face.get() : nullptr;
}

FontFace* FontLibrary::FallbackFace(std::size_t index) {
    if (!fallbacksLoaded) {
        for (std::size_t i = 0; i < kFallbackFonts.size(); ++i)
            fallbacks[i] = resources.Load<Font>(kFallbackFonts[i]);
        // A fallback that came back null is not loaded again; FaceFor turns it into nullptr and
        // Chain leaves it out.
        fallbacksLoaded = true;
    }
    return FaceFor(fallbacks[index]);
}

std::vector<FontFace*> FontLibrary::Chain(const std::shared_ptr<const Font>& font) {
    std::vector<FontFace*> chain;
    auto add = [&](FontFace* face) {
        if (face && std::find(chain.begin(), chain.end(), face) == chain.end()) chain.push_back(face);
    };
    // For a null font the loop below offers the first fallback a second time, and add drops the
    // duplicate.
    add(font ? FaceFor(font) : FallbackFace(0));
    for (std::size_t i = 0; i < kFallbackFonts.size(); ++i) add(FallbackFace(i));
    return chain;
}

GlyphAtlas& FontLibrary::AtlasFor(FontFace& face, int pixelSize) {
    auto& used = atlases[{&face, pixelSize}];
    if (!used.atlas) used.atlas = std::make_unique<GlyphAtlas>(face, pixelSize);
    used.lastUse = frame;
    return *used.atlas;
}

void FontLibrary::Purge() {
    ++frame;
    std::erase_if(atlases,
                  [this](const auto& entry) { return frame - entry.second.lastUse > kAtlasKeepFrames; });
}

}  // namespace engine
