// Lays square cells out on a grid whose width is a power of two and copies
// cell images into the atlas picture at their places.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/storage/SaveGameSerializer.h"

namespace vestiqora::studio {

struct AtlasCell {
    std::string name;
    int x = 0, y = 0, size = 0;  // top-left corner in image pixels, rows top to bottom
};

struct AtlasLayout {
    int width = 0;
    int height = 0;
    std::vector<AtlasCell> cells;  // in the order the names were given
};

class AtlasPacker {
public:
    static constexpr int kCellSize = 128;

    // Row by row; the column count is the smallest power of two whose square
    // holds every cell, so the picture is as wide as it is tall or wider.
    static AtlasLayout Pack(std::span<const std::string> names, int cellSize = kCellSize);
    // A picture of the layout's size with each image (cellSize square, in
    // the order of the cells) at its cell; what no cell covers is transparent.
    static platform::ImageData Compose(const AtlasLayout& layout,
                                       std::span<const platform::ImageData> images);
};

}  // namespace vestiqora::studio
