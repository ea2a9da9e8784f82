// FreeType for the UI: one library, an open face per font resource, and the
// glyph atlases per face and pixel size. Characters a text's own font lacks
// come from the shipped fallback fonts, loaded through the resource store.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct FT_LibraryRec_;

namespace engine {

class Font;
class FontFace;
class GlyphAtlas;
class ResourceStore;

class FontLibrary {
public:
    // The first is also the font of texts that name none.
    static constexpr std::array<std::string_view, 3> kFallbackFonts{
        "font/NanumGothic", "font/migu-1p-regular", "font/NotoSansSC-Labels"};
    // An atlas nobody asked for in this many frames is dropped with its pages.
    static constexpr std::uint64_t kAtlasKeepFrames = 300;

    explicit FontLibrary(ResourceStore& resources);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The open face of a font; nullptr when FreeType cannot read it.
    FontFace* FaceFor(const std::shared_ptr<const Font>& font);
    // Where a text looks for its characters, in order: its own font (the
    // default one when null), then the fallbacks; only faces that opened.
    std::vector<FontFace*> Chain(const std::shared_ptr<const Font>& font);
    GlyphAtlas& AtlasFor(FontFace& face, int pixelSize);

    // Once a frame: drops the atlases unused for kAtlasKeepFrames frames.
    void Purge();

private:
    FontFace* FallbackFace(std::size_t index);

    FT_LibraryRec_* library = nullptr;
    ResourceStore& resources;
    std::map<const Font*, std::unique_ptr<FontFace>> faces;
    std::array<std::shared_ptr<const Font>, kFallbackFonts.size()> fallbacks;
    bool fallbacksLoaded = false;
    struct UsedAtlas {
        std::unique_ptr<GlyphAtlas> atlas;
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<const FontFace*, int>, UsedAtlas> atlases;
    std::uint64_t frame = 0;
};

}  // namespace engine
