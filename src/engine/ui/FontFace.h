// One FreeType face opened on a font resource's bytes, which it keeps alive
// as long as the face is open.
#pragma once

#include <memory>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

class Font;

class FontFace {
public:
    // Logs and stays invalid when FreeType cannot open the bytes.
    FontFace(FT_LibraryRec_* library, std::shared_ptr<const Font> font);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Valid() const { return face != nullptr; }
    const Font& GetFont() const { return *font; }
    // 0 when the font has no glyph for the character.
    unsigned GlyphIndex(char32_t character) const;

    // The FreeType face at that pixel size; the atlases share one face, so
    // each sets its size before it asks FreeType anything.
    FT_FaceRec_* SizedTo(int pixelSize);

private:
    std::shared_ptr<const Font> font;
    FT_FaceRec_* face = nullptr;
    int currentSize = 0;
};

}  // namespace engine
