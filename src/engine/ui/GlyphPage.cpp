/*
 * Packs glyph bitmaps left to right on shelves and widens one range of dirty rows with each write
 * until it is marked uploaded.
 */
#include "engine/ui/GlyphPage.h"

#include <algorithm>

namespace engine {

std::optional<glm::ivec2> GlyphPage::Reserve(glm::ivec2 size) {
    const glm::ivec2 padded = size + kPadding;
    // With one empty pixel on either side, the largest glyph that fits is 1022 pixels wide or
    // high.
    if (padded.x + kPadding > kSize || padded.y + kPadding > kSize) return std::nullopt;
    if (cursor.x + padded.x > kSize) {
        // The next shelf starts below the tallest glyph of this one.
        cursor = {kPadding, cursor.y + shelfHeight};
        shelfHeight = 0;
    }
    if (cursor.y + padded.y > kSize) return std::nullopt;
    const glm::ivec2 at = cursor;
    cursor.x += padded.x;
    shelfHeight = std::max(shelfHeight, padded.y);
    return at;
}

void GlyphPage::Write(glm::ivec2 at, glm::ivec2 size, const std::uint8_t* rows, int pitch) {
    for (int y = 0; y < size.y; ++y)
        std::copy_n(rows + static_cast<std::ptrdiff_t>(y) * pitch, size.x,
                    pixels.begin() + static_cast<std::ptrdiff_t>(at.y + y) * kSize + at.x);
    dirtyBegin = std::min(dirtyBegin, at.y);
    dirtyEnd = std::max(dirtyEnd, at.y + size.y);
}

void GlyphPage::MarkUploaded() {
    // An empty range, which the next Write's min and max shrink to its own rows.
    dirtyBegin = kSize;
    dirtyEnd = 0;
}

}  // namespace engine
