/*
 * Builds small RGBA pictures pixel by pixel. Swatch, Placeholder and Captioned start from a Canvas
 * filled with one opaque colour and mix discs, lines, glyphs or another picture into it through
 * Blend. Text takes one path: OpenFace scales the font, TextWidth measures for centring and
 * DrawText rasterises letter by letter. Reduce turns a rendered RGB picture into a cell, and
 * RoundCorners works in place on a finished picture, lowering its alpha. Nothing is kept between
 * calls.
 */
#include "studio/CellPainter.h"

#include <stb_image_resize.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/ui/Font.h"

namespace vestiqora::studio {
namespace {

constexpr glm::vec3 kPlaceholderFill{0.86f, 0.86f, 0.86f};
constexpr glm::vec3 kPlaceholderInk{0.45f, 0.45f, 0.45f};
// Sizes are fractions so that a drawing keeps its look at any cell size: at 128 pixels the disc
// has a radius of 46.08 and a rim of 3.2.
constexpr float kSwatchRadius = 0.36f;  // of the cell size
constexpr float kSwatchRim = 0.025f;
constexpr float kLetterHeight = 0.4f;
constexpr glm::vec3 kCaptionPaper{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kCaptionInk{0.15f, 0.15f, 0.2f};
constexpr float kCaptionLetterHeight = 0.95f;  // of a caption line

// The clamp comes first, since a value past 1 would not fit in a byte. Rounding goes to the
// nearest step, so 0.5 becomes 128.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A square picture that stays fully opaque: the constructor sets every alpha to 255, and Blend
// changes only the three colour bytes. The painters move the image out as their result, so a
// canvas is finished after that.
class Canvas {
public:
    Canvas(int size, const glm::vec3& fill) : image{size, size, {}} {
        image.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
        for (int i = 0; i < size * size; ++i)
            image.rgba.insert(image.rgba.end(), {Byte(fill.r), Byte(fill.g), Byte(fill.b), 255});
    }
    int Size() const { return image.width; }
    // Mixes colour in by coverage 0..1.
    void Blend(int x, int y, const glm::vec3& color, float coverage) {
        // Pixels outside the canvas are dropped here, so callers may draw text or pictures that
        // hang over an edge without clipping them first.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0.0f) return;
        auto* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        for (int c = 0; c < 3; ++c)
            pixel[c] = Byte(glm::mix(pixel[c] / 255.0f, color[c], std::min(coverage, 1.0f)));
    }
    // Copies a picture in with its top-left corner at (left, top).
    void Paste(const platform::ImageData& picture, int left, int top) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                // The source's alpha serves as coverage, so the canvas colour shows through where
                // the picture is transparent.
                const auto* from = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
                Blend(left + x, top + y, glm::vec3(from[0], from[1], from[2]) / 255.0f, from[3] / 255.0f);
            }
    }
    platform::ImageData image;
};

// Coverage of a pixel by a disc, from the distance of its centre to the edge.
float DiscCoverage(float distance, float radius) { return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f); }

void DrawFrame(Canvas& canvas, const glm::vec3& ink) {
    const int size = canvas.Size();
    // At 128 pixels the inset is 8, and the two-pixel lines fall on rows and columns 8 and 9 on
    // one side and 118 and 119 on the other.
    const int inset = size / 16;
    for (int i = inset; i < size - inset; ++i)
        for (int w = 0; w < 2; ++w) {
            canvas.Blend(i, inset + w, ink, 1.0f);
            canvas.Blend(i, size - inset - 1 - w, ink, 1.0f);
            canvas.Blend(inset + w, i, ink, 1.0f);
            canvas.Blend(size - inset - 1 - w, i, ink, 1.0f);
        }
}

// The font info points into the font's bytes and does not copy them, so the Font must outlive the
// face. Ascent and descent are in unscaled font units, with descent normally negative, and need
// scale to become pixels.
struct TextFace {
    stbtt_fontinfo info;
    float scale = 0.0f;
    int ascent = 0, descent = 0;
};

// Takes the first face in the data, which also works for a font collection. The scale makes the
// span from ascent to descent equal pixelHeight. On false the face must not be used, and callers
// leave the text out.
bool OpenFace(const engine::Font& font, float pixelHeight, TextFace& face) {
    const auto* data = font.Data().data();
    if (!stbtt_InitFont(&face.info, data, stbtt_GetFontOffsetForIndex(data, 0))) return false;
    face.scale = stbtt_ScaleForPixelHeight(&face.info, pixelHeight);
    int gap = 0;
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &gap);
    return true;
}

// Rounds each letter's step to whole pixels. TextWidth and DrawText both go through here, so a
// measured width is exactly how far the pen moves, and centred text stays centred. One char is
// taken as one code point, so text should be ASCII.
int Advance(const TextFace& face, char letter) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, letter, &advance, &bearing);
    return static_cast<int>(std::lround(static_cast<float>(advance) * face.scale));
}

int TextWidth(const TextFace& face, std::string_view text) {
    int width = 0;
    for (const char letter : text) width += Advance(face, letter);
    return width;
}

// The text starting at left on its baseline.
void DrawText(Canvas& canvas, const TextFace& face, std::string_view text, int left, int baseline,
              const glm::vec3& ink) {
    int penX = left;
    for (const char letter : text) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the pen on the baseline with y pointing down, so y0 is negative
        // for a letter that rises above the baseline.
        stbtt_GetCodepointBitmapBox(&face.info, letter, face.scale, face.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has an empty box: nothing is drawn, but the pen still moves on below.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<std::size_t>(w) * h);
            stbtt_MakeCodepointBitmap(&face.info, glyph.data(), w, h, w, face.scale, face.scale, letter);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    canvas.Blend(penX + x0 + x, baseline + y0 + y, ink,
                                 glyph[static_cast<std::size_t>(y) * w + x] / 255.0f);
        }
        penX += Advance(face, letter);
    }
}

void DrawLetters(Canvas& canvas, std::string_view letters, const engine::Font& font) {
    TextFace face;
    if (!OpenFace(font, kLetterHeight * static_cast<float>(canvas.Size()), face)) return;
    // Puts the middle of the ascent-to-descent span at the middle of the cell. Descent is
    // negative, so the sum is how far the baseline sits below centre, doubled: a scaled sum of 30
    // in a 128-pixel cell gives (128 + 30) / 2 = 79.
    const int baseline =
        (canvas.Size() +
         static_cast<int>(std::lround(static_cast<float>(face.ascent + face.descent) * face.scale))) /
        2;
    DrawText(canvas, face, letters, (canvas.Size() - TextWidth(face, letters)) / 2, baseline,
             kPlaceholderInk);
}

}  // namespace

platform::ImageData CellPainter::Swatch(int size, const glm::vec3& backdrop, const glm::vec3& color) {
    Canvas canvas(size, backdrop);
    const float centre = static_cast<float>(size) * 0.5f;
    const float radius = kSwatchRadius * static_cast<float>(size);
    // Keeps the rim at least one pixel wide; the fraction alone would fall below that in cells
    // under 40 pixels.
    const float rim = std::max(1.0f, kSwatchRim * static_cast<float>(size));
    const glm::vec3 rimColor = color * 0.8f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float distance =
                std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            // The darker disc goes first and the smaller one over it, which leaves a ring; in the
            // other order the rim colour would cover everything. Coverage is 0.5 where a pixel's
            // centre lies on the edge and reaches 0 or 1 half a pixel away, which smooths the
            // outline.
            canvas.Blend(x, y, rimColor, DiscCoverage(distance, radius));
            canvas.Blend(x, y, color, DiscCoverage(distance, radius - rim));
        }
    // The move is needed because a member is not moved implicitly on return; without it the pixels
    // would be copied.
    return std::move(canvas.image);
}

platform::ImageData CellPainter::Placeholder(int size, std::string_view letters, const engine::Font* font) {
    Canvas canvas(size, kPlaceholderFill);
    DrawFrame(canvas, kPlaceholderInk);
    if (font) DrawLetters(canvas, letters, *font);
    return std::move(canvas.image);
}

platform::ImageData CellPainter::Reduce(const engine::RgbImage& picture, int size) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
    // Rows are tightly packed at three bytes a pixel on both sides. The target is always square,
    // so a picture that is not square gets stretched.
    stbir_resize_uint8_srgb(picture.rgb.data(), picture.width, picture.height, picture.width * 3, rgb.data(),
                            size, size, size * 3, 3, STBIR_ALPHA_CHANNEL_NONE, 0);
    platform::ImageData image{size, size, {}};
    image.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        image.rgba.insert(image.rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return image;
}

platform::ImageData CellPainter::Captioned(const platform::ImageData& picture, int side,
                                           const std::vector<std::string>& lines, const engine::Font* font) {
    Canvas canvas(side, kCaptionPaper);
    canvas.Paste(picture, (side - picture.width) / 2, 0);
    // An empty list has to leave here, because the line height below divides by the number of
    // lines.
    if (!font || lines.empty()) return std::move(canvas.image);
    // The room under the picture is shared equally: a 128-pixel picture in a 170-pixel cell leaves
    // 42 rows, so two lines get 21 each.
    const int lineHeight = (side - picture.height) / static_cast<int>(lines.size());
    int baseline = picture.height;
    for (const auto& line : lines) {
        // Opened afresh for each line, since shrinking a long name changes the scale and must not
        // carry over to the next line.
        TextFace face;
        if (!OpenFace(*font, kCaptionLetterHeight * static_cast<float>(lineHeight), face)) break;
        // A name too long for the cell is set smaller rather than cut.
        if (const int width = TextWidth(face, line); width > side - 2)
            face.scale *= static_cast<float>(side - 2) / static_cast<float>(width);
        // Moves to the bottom edge of this line; the text then sits a quarter of a line higher to
        // leave room for descenders. With a 128-pixel picture and 21-pixel lines, the baselines
        // are 144 and 165.
        baseline += lineHeight;
        DrawText(canvas, face, line, (side - TextWidth(face, line)) / 2, baseline - lineHeight / 4,
                 kCaptionInk);
    }
    return std::move(canvas.image);
}

void CellPainter::RoundCorners(platform::ImageData& picture, float inset, float radius) {
    const glm::vec2 half(picture.width / 2.0f - inset, picture.height / 2.0f - inset);
    const glm::vec2 centre(picture.width / 2.0f, picture.height / 2.0f);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Distance outside the rounded square (negative inside), at the pixel's centre.
            const glm::vec2 q = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - centre) - (half - radius);
            // The first term measures past the inner box and gives the round corners, the second
            // counts only inside it. For a 128-pixel picture with inset 4 and radius 20, pixel (0,
            // 0) has q = 23.5 both ways and lies about 13.2 outside, so it is cleared; a pixel at
            // the centre gets -59.5 and is kept.
            const float outside =
                glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
            auto& alpha =
                picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                              static_cast<std::size_t>(x)) *
                                 4 +
                             3];
            // Scales the alpha already there, so transparent pixels stay transparent, and leaves
            // the colour bytes as they were.
            alpha = static_cast<std::uint8_t>(std::lround(alpha * cover));
        }
}

// Takes a letter only right after an underscore or at the start, and stops at two. The prefix goes
// first, or its own "I" would be counted. A word that starts with a digit adds nothing, so
// "Icon_Hat_01" gives "H".
std::string CellPainter::Initials(std::string_view iconName) {
    constexpr std::string_view kPrefix = "Icon_";
    if (iconName.starts_with(kPrefix)) iconName.remove_prefix(kPrefix.size());
    std::string letters;
    bool wordStart = true;
    for (const char c : iconName) {
        if (wordStart && std::isalpha(static_cast<unsigned char>(c)) && letters.size() < 2) letters += c;
        wordStart = c == '_';
    }
    return letters;
}

}  // namespace vestiqora::studio
