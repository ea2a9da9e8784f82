/*
 * Places named square cells on a grid and then fills that grid with pictures. Pack decides the
 * atlas size and each cell's corner; Compose takes that layout and pairs images with cells by
 * index, so the images must come in the order of the names given to Pack.
 */
#include "studio/AtlasPacker.h"

#include <algorithm>
#include <cstddef>

namespace vestiqora::studio {

AtlasLayout AtlasPacker::Pack(std::span<const std::string> names, int cellSize) {
    const int count = static_cast<int>(names.size());
    // With 5 names the columns go 1, 2, 4, as 2 * 2 is too few. That makes 2 rows, so 128-pixel
    // cells give a 512x256 picture, and the fifth cell starts at (0, 128).
    int columns = 1;
    while (columns * columns < count) columns *= 2;
    // With no names this still gives one row, so the picture is one blank cell and not zero pixels
    // high.
    const int rows = std::max(1, (count + columns - 1) / columns);
    AtlasLayout layout{columns * cellSize, rows * cellSize, {}};
    for (int i = 0; i < count; ++i)
        layout.cells.push_back({names[static_cast<std::size_t>(i)], (i % columns) * cellSize,
                                (i / columns) * cellSize, cellSize});
    return layout;
}

platform::ImageData AtlasPacker::Compose(const AtlasLayout& layout,
                                         std::span<const platform::ImageData> images) {
    platform::ImageData atlas{
        layout.width, layout.height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(layout.width) * layout.height * 4, 0)};
    // The shorter list sets the limit, so a cell without an image stays transparent.
    const std::size_t count = std::min(layout.cells.size(), images.size());
    for (std::size_t i = 0; i < count; ++i) {
        const AtlasCell& cell = layout.cells[i];
        const platform::ImageData& image = images[i];
        // An image larger than its cell is cropped, so it cannot spill into a neighbour.
        const int rows = std::min(cell.size, image.height);
        const auto rowBytes = static_cast<std::size_t>(std::min(cell.size, image.width)) * 4;
        for (int y = 0; y < rows; ++y) {
            const auto from = image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * image.width * 4;
            const auto to = (static_cast<std::size_t>(cell.y + y) * layout.width + cell.x) * 4;
            std::copy_n(from, rowBytes, atlas.rgba.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return atlas;
}

}  // namespace vestiqora::studio
