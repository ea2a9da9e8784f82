// One 8-bit coverage page of a glyph atlas (1024 x 1024): the glyphs'
// pixels, packed in shelves, and the rows changed since the last upload.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

class GlyphPage {
public:
    static constexpr int kSize = 1024;
    static constexpr int kPadding =
        1;  // empty pixels around each glyph, so filtering never reads a neighbour

    GlyphPage() : pixels(static_cast<std::size_t>(kSize) * kSize, 0) {}

    // Row 0 first; the upload keeps that order, so row y sits at v = y / kSize.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }

    // Where a glyph of that size goes (its top-left pixel), or none when the
    // page is full.
    std::optional<glm::ivec2> Reserve(glm::ivec2 size);
    // Copies rows of coverage (row 0 the top) to a reserved place.
    void Write(glm::ivec2 at, glm::ivec2 size, const std::uint8_t* rows, int pitch);

    bool Dirty() const { return dirtyBegin < dirtyEnd; }
    // The rows [first, end) written since the last upload.
    int DirtyBegin() const { return dirtyBegin; }
    int DirtyEnd() const { return dirtyEnd; }
    void MarkUploaded();

private:
    std::vector<std::uint8_t> pixels;
    glm::ivec2 cursor{kPadding};  // the next free spot on the current shelf
    int shelfHeight = 0;
    int dirtyBegin = 0;
    int dirtyEnd = kSize;  // a new page goes up whole, once
};

}  // namespace engine
