// The icon atlas layout and files: the grid fits every cell without overlap
// in a picture whose width is a power of two, and the written JSON's
// rectangles are exactly where the written PNG holds each cell's image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/SpriteAtlas.h"
#include "platform/image/PngCodec.h"
#include "studio/AtlasFile.h"
#include "studio/AtlasPacker.h"
#include "support/TempDir.h"

namespace {

using vestiqora::studio::AtlasFile;
using vestiqora::studio::AtlasLayout;
using vestiqora::studio::AtlasPacker;

// Checks the packer twice: first the layout's numbers alone, then a full round trip in which
// coloured cells are composed, written as JSON and PNG, and read back. Names supplies distinct
// sprite names, and the cells' colours show whether a rectangle found by name leads to the right
// pixels.
std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("Icon_" + std::to_string(i));
    return names;
}

// A cell filled with a colour that tells it from every other cell.
platform::ImageData Cell(int index, int size) {
    // Cell 3 is (3, 252, 21, 255). Red alone tells cells apart up to index 255, while blue wraps
    // from index 37 on. Full alpha sets a cell off from the transparent rest.
    platform::ImageData image{size, size, {}};
    for (int i = 0; i < size * size; ++i)
        image.rgba.insert(image.rgba.end(),
                          {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index),
                           static_cast<std::uint8_t>(index * 7), 255});
    return image;
}

TEST(AtlasPacker, GridHoldsEveryCellInsideAPowerOfTwoWideImageWithoutOverlap) {
    // The sizes fit cells of 128 pixels in the smallest power-of-two number of columns whose
    // square reaches the count: 68 cells take 16 columns and 5 rows, so 2048 by 640.
    struct Case {
        int count, width, height;
    } const cases[] = {{1, 128, 128}, {4, 256, 256}, {5, 512, 256}, {68, 2048, 640}, {176, 2048, 1408}};
    for (const auto& c : cases) {
        const auto names = Names(c.count);
        const AtlasLayout layout = AtlasPacker::Pack(names);
        EXPECT_EQ(layout.width, c.width) << c.count << " cells";
        EXPECT_EQ(layout.height, c.height) << c.count << " cells";
        // Stops the test on a mismatch, since the loop below indexes names by cell.
        ASSERT_EQ(layout.cells.size(), names.size());
        for (std::size_t i = 0; i < layout.cells.size(); ++i) {
            const auto& cell = layout.cells[i];
            EXPECT_EQ(cell.name, names[i]);
            EXPECT_EQ(cell.size, AtlasPacker::kCellSize);
            EXPECT_LE(cell.x + cell.size, layout.width);
            EXPECT_LE(cell.y + cell.size, layout.height);
            // Cells of one size on one grid overlap when their corners coincide, so comparing the
            // corners of each pair is enough.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(cell.x == layout.cells[j].x && cell.y == layout.cells[j].y)
                    << i << " overlaps " << j;
        }
    }
}

TEST(AtlasPacker, WrittenRectanglesPointAtTheirCellsInTheWrittenPicture) {
    // By the pattern of the table above, 21 cells take 8 columns and 3 rows, leaving three of 24
    // places free. The last check needs the bottom right place empty, so a count that fills the
    // grid would break it.
    constexpr int kCount = 21;
    const auto names = Names(kCount);
    const AtlasLayout layout = AtlasPacker::Pack(names);
    std::vector<platform::ImageData> cells;
    for (int i = 0; i < kCount; ++i) cells.push_back(Cell(i, AtlasPacker::kCellSize));
    testsupport::TempDir folder;
    ASSERT_EQ(AtlasFile::Write(folder.Path(), "iconAtlas", layout, AtlasPacker::Compose(layout, cells)), "");

    // Reading back through the engine's own loader tests that the written JSON is what the engine
    // understands.
    const auto atlas = engine::SpriteAtlas::FromFile(folder.Path() / "iconAtlas.json", "UI/iconAtlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->TextureName(), "UI/iconAtlas");
    EXPECT_EQ(atlas->Count(), names.size());
    std::string problem;
    const auto picture = platform::ReadPngFile(folder.Path() / "iconAtlas.png", problem);
    ASSERT_TRUE(picture) << problem;
    ASSERT_EQ(picture->width, layout.width);
    ASSERT_EQ(picture->height, layout.height);
    const auto pixel = [&](int x, int y) {
        // Rows follow one another at four bytes a pixel: in a picture 1024 wide, pixel (2, 1)
        // starts at byte 4104.
        const auto i = (static_cast<std::size_t>(y) * picture->width + x) * 4;
        return std::vector<std::uint8_t>(picture->rgba.begin() + i, picture->rgba.begin() + i + 4);
    };
    for (int i = 0; i < kCount; ++i) {
        const auto* sprite = atlas->GetSprite(names[i]);
        ASSERT_NE(sprite, nullptr) << names[i];
        // A cell has a single colour, so a one-pixel cell gives the four bytes expected at each
        // corner.
        const auto expected = std::vector<std::uint8_t>(Cell(i, 1).rgba);
        // The corners of the rectangle, so that an offset by one pixel shows.
        for (const auto& [x, y] : {std::pair{sprite->x, sprite->y},
                                   {sprite->x + sprite->width - 1, sprite->y},
                                   {sprite->x, sprite->y + sprite->height - 1},
                                   {sprite->x + sprite->width - 1, sprite->y + sprite->height - 1}})
            EXPECT_EQ(pixel(x, y), expected) << names[i] << " at " << x << "," << y;
    }
    // What no cell covers stays transparent.
    EXPECT_EQ(pixel(layout.width - 1, layout.height - 1)[3], 0);
}

}  // namespace
