/*
 * Breaks a text element's string into lines and places its glyphs in a rect, y up. Lay drives the
 * steps: the constructor decodes the UTF-8 into items, each with a face from the font chain;
 * MeasureAt fills in advances and kerning for one pixel size and breaks the lines; Place turns
 * items and lines into glyph quads. The items are shared and hold the metrics of the last size
 * measured, so Place must follow a MeasureAt of the same size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontFace.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kSlack = 0.01f;  // pixels of rounding a measure may exceed a rect by

// One character from the bytes at `at`, which it moves past; malformed
// sequences give the replacement character and skip one byte.
char32_t NextCharacter(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80) return lead;
    const int trailing = lead >= 0xF0 && lead < 0xF5   ? 3
                         : lead >= 0xE0                ? 2
                         : lead >= 0xC2 && lead < 0xE0 ? 1
                                                       : -1;
    // Checked before any trailing byte is read, so a sequence cut off by the end of the string is
    // never read past it.
    if (trailing < 0 || at + static_cast<std::size_t>(trailing) > utf8.size()) return kReplacement;
    // Keeps the lead byte's payload bits: 5, 4 or 3 for one, two or three trailing bytes. E3 81 82
    // gives 3, then 0xC1, then 0x3042.
    char32_t value = lead & (0x3F >> trailing);
    for (int i = 0; i < trailing; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
        // at still stands just after the lead byte, so decoding resumes with the byte that broke
        // the sequence.
        if ((next & 0xC0) != 0x80) return kReplacement;
        value = (value << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(trailing);
    // The smallest value that needs each number of trailing bytes. A longer form than necessary is
    // refused: E0 80 80 decodes to 0, below 0x800.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < kSmallest[trailing] || surrogate || value > 0x10FFFF ? kReplacement : value;
}

bool IsSpace(char32_t c) { return c == U' ' || c == 0x3000; }

// Scripts written without spaces between words (and Hangul, which may
// break between syllables): a line may break on either side of them.
bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing marks and small kana stay with the character before them,
// opening marks with the one after.
bool MustNotStartLine(char32_t c) {
    static constexpr std::u32string_view kMarks =
        U"、。，．・：；！？）」』】〉》〕ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?,.:;)]}";
    return kMarks.find(c) != std::u32string_view::npos;
}
bool MustNotEndLine(char32_t c) {
    static constexpr std::u32string_view kMarks = U"（「『【〈《〔([{";
    return kMarks.find(c) != std::u32string_view::npos;
}

int PixelSizeOf(int fontSize, float scale) {
    // Never below 1, however small the scale makes the font.
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

}  // namespace

TextLayout::Result TextLayout::Lay(FontLibrary& fonts, const Text& text, const UiRect& rect, float scale) {
    TextLayout layout(fonts, text, rect);
    Result result;
    // Without a face there is nothing to measure with, and MeasureAt and Place both use
    // chain.front().
    if (layout.chain.empty()) return result;
    const int full = PixelSizeOf(text.FontSize(), scale);
    // Capped at the full size, so best fit never enlarges a text whose own size is below the
    // minimum.
    const int smallest = std::min(full, PixelSizeOf(kBestFitMinSize, scale));
    result.pixelSize = text.bestFit ? layout.BestFitSize(full, smallest) : full;
    // Needed even after BestFitSize, whose last trial may have left the items with the advances of
    // another size.
    const Measure measure = layout.MeasureAt(result.pixelSize);
    result.height = measure.height;
    result.fits = layout.Fits(measure);
    layout.Place(measure, result.pixelSize, result);
    return result;
}

TextLayout::TextLayout(FontLibrary& library, const Text& element, const UiRect& box)
    : fonts(library), text(element), rect(box), chain(library.Chain(element.GetFont())) {
    if (!chain.empty()) Decode(text.GetText());
}

// Control characters other than line feeds take no room.
void TextLayout::Decode(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        Item item;
        // The byte range ties an item back to the string, so that Place can report its lines as
        // byte offsets.
        item.begin = at;
        item.character = NextCharacter(utf8, at);
        item.end = at;
        if (item.character < 0x20 && item.character != U'\n') continue;
        // A character that no face in the chain has stays with the first face. Otherwise the first
        // face with a non-zero glyph index wins, so the chain's order is its priority.
        item.face = chain.front();
        for (FontFace* face : chain)
            if (const unsigned index = face->GlyphIndex(item.character)) {
                item.face = face;
                item.glyphIndex = index;
                break;
            }
        items.push_back(item);
    }
}

TextLayout::Measure TextLayout::MeasureAt(int pixelSize) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        GlyphAtlas& atlas = fonts.AtlasFor(*item.face, pixelSize);
        item.advance = item.character == U'\n' ? 0.0f : atlas.Advance(item.glyphIndex);
        // Kerning pairs two glyph indices of one face; across a change of face the indices are
        // unrelated.
        item.kerning = i > 0 && items[i - 1].face == item.face
                           ? atlas.Kerning(items[i - 1].glyphIndex, item.glyphIndex)
                           : 0.0f;
    }
    Measure measure;
    auto endLine = [&](std::size_t begin, std::size_t end) {
        // Trailing spaces stay in the line's range but not in its width, so they neither widen the
        // text nor shift centred or right-aligned lines.
        const float width = Width(begin, TrimmedEnd(begin, end));
        measure.lines.push_back({begin, end, width});
        measure.widest = std::max(measure.widest, width);
    };
    const float limit = rect.Size().x + kSlack;
    std::size_t begin = 0;
    // 0 can stand for none because a break is only looked for after a line's first item, so a real
    // one is at least 1.
    std::size_t lastBreak = 0;  // 0: none on this line yet
    float width = 0.0f;         // of the line up to and with item i
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].character == U'\n') {
            // The line feed belongs to neither line. Two in a row give an empty line between them,
            // and one at the end gives an empty last line.
            endLine(begin, i);
            begin = i + 1;
            lastBreak = 0;
            width = 0.0f;
            continue;
        }
        width += items[i].advance + (i > begin ? items[i].kerning : 0.0f);
        // A line's first item is never broken before, so each line broken by width holds at least
        // one item.
        if (!text.wrap || i == begin) continue;
        // Comes before the width test so that the item that overflows can itself start the next
        // line.
        if (CanBreakBefore(i)) lastBreak = i;
        if (lastBreak > begin && !IsSpace(items[i].character) && width > limit) {
            endLine(begin, lastBreak);
            begin = lastBreak;
            lastBreak = 0;
            width = Width(begin, i + 1);
        }
    }
    // Runs even for an empty text, so there is at least one line and the size() - 1 below cannot
    // wrap around.
    endLine(begin, items.size());
    const GlyphAtlas& primary = fonts.AtlasFor(*chain.front(), pixelSize);
    const float lineAdvance = primary.LineHeight() * text.lineSpacing;
    measure.height =
        primary.Ascender() - primary.Descender() + lineAdvance * static_cast<float>(measure.lines.size() - 1);
    return measure;
}

bool TextLayout::Fits(const Measure& measure) const {
    return measure.widest <= rect.Size().x + kSlack && measure.height <= rect.Size().y + kSlack;
}

// The largest size that fits, found by halving: a smaller size never
// needs more room.
int TextLayout::BestFitSize(int largest, int smallest) {
    if (Fits(MeasureAt(largest))) return largest;
    int low = smallest;
    // The largest size has just failed, so the search starts below it. If nothing fits, the
    // smallest size is returned and Lay reports that it does not fit.
    int high = largest - 1;
    int best = smallest;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (Fits(MeasureAt(middle))) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

float TextLayout::Width(std::size_t begin, std::size_t end) const {
    float width = 0.0f;
    // Has to add up as MeasureAt's running width does, leaving out the first item's kerning, or
    // the width after a break would be off.
    for (std::size_t i = begin; i < end; ++i)
        width += items[i].advance + (i > begin ? items[i].kerning : 0.0f);
    return width;
}

std::size_t TextLayout::TrimmedEnd(std::size_t begin, std::size_t end) const {
    while (end > begin && IsSpace(items[end - 1].character)) --end;
    return end;
}

bool TextLayout::CanBreakBefore(std::size_t index) const {
    // Needs index to be at least 1; MeasureAt asks only about items after a line's first.
    const char32_t before = items[index - 1].character;
    const char32_t at = items[index].character;
    // A run of spaces stays whole at the end of its line, where it is trimmed; the break comes
    // after its last space.
    if (IsSpace(at)) return false;
    if (IsSpace(before)) return true;
    // One CJK neighbour is enough, so a line may also break between a Latin word and a CJK
    // character, unless a mark has to stay with its neighbour.
    return (IsCjk(before) || IsCjk(at)) && !MustNotStartLine(at) && !MustNotEndLine(before);
}

void TextLayout::Place(const Measure& measure, int pixelSize, Result& result) {
    const GlyphAtlas& primary = fonts.AtlasFor(*chain.front(), pixelSize);
    const auto anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    // The top edge of the whole block of lines; y grows upwards, so each later line is placed at a
    // lower y.
    const float blockTop = row == 0   ? rect.max.y
                           : row == 1 ? rect.Center().y + measure.height * 0.5f
                                      : rect.min.y + measure.height;
    const float lineAdvance = primary.LineHeight() * text.lineSpacing;
    constexpr float kPage = static_cast<float>(GlyphPage::kSize);
    for (std::size_t n = 0; n < measure.lines.size(); ++n) {
        const Line& line = measure.lines[n];
        const std::size_t end = TrimmedEnd(line.begin, line.end);
        const float left = column == 0   ? rect.min.x
                           : column == 1 ? rect.Center().x - line.width * 0.5f
                                         : rect.max.x - line.width;
        // Worked out from the block's top for each line, so rounding to whole pixels does not add
        // up from line to line.
        const float baseline =
            std::round(blockTop - primary.Ascender() - lineAdvance * static_cast<float>(n));
        float pen = std::round(left);
        for (std::size_t i = line.begin; i < end; ++i) {
            const Item& item = items[i];
            if (i > line.begin) pen += item.kerning;
            // The glyph comes from its own face's atlas, while baseline and line spacing follow
            // the first face, so fallback characters share the line.
            const auto& glyph = fonts.AtlasFor(*item.face, pixelSize).Rasterised(item.glyphIndex);
            // A glyph without a page gets no quad, but the pen still moves on by its advance.
            if (glyph.page) {
                // Only the glyph's position is rounded; the pen keeps its fractions so that
                // spacing does not drift. The vertical bearing is the bitmap's top above the
                // baseline: a bearing of 12 and a height of 16 put the bottom 4 below it.
                const glm::vec2 min(std::round(pen) + static_cast<float>(glyph.bearing.x),
                                    baseline + static_cast<float>(glyph.bearing.y - glyph.size.y));
                const glm::vec2 onPage(glyph.pagePosition);
                const glm::vec2 size(glyph.size);
                // Page rows run top down, so the bottom edge samples the bitmap's last row.
                result.glyphs.push_back({{min, min + size},
                                         glm::vec2(onPage.x, onPage.y + size.y) / kPage,
                                         glm::vec2(onPage.x + size.x, onPage.y) / kPage,
                                         &glyph,
                                         item.face,
                                         item.glyphIndex,
                                         item.character});
            }
            pen += item.advance;
        }
        // An empty last line begins past the last item, so it reports the end of the string. Any
        // empty line gets the same first and last byte.
        const std::size_t firstByte =
            line.begin < items.size() ? items[line.begin].begin : text.GetText().size();
        const std::size_t lastByte = end > line.begin ? items[end - 1].end : firstByte;
        result.lines.push_back({firstByte, lastByte, line.width});
    }
}

}  // namespace engine
