// The icon atlases that ship in content/UI: each description names its own
// picture, every rectangle is a whole grid cell inside that picture, and
// every icon_name of the style tables has a cell in the atlas the dressing
// screen looks in (the second atlas for eyebrow, skin, cheek, eyeshadow,
// tatoo, mascara, expressions and eyeballs) and in no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/styledb/StyleDB.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/ui/SpriteAtlas.h"
#include "platform/image/PngCodec.h"
#include "studio/AtlasPacker.h"
#include "studio/IconCatalogue.h"

namespace {

using vestiqora::studio::AtlasPacker;
using vestiqora::studio::IconCatalogue;

// The content folder is fixed at compile time: the build must define this macro, and the paths
// below all start from it.
const std::filesystem::path kContent = VQ_CONTENT_DIR;

std::shared_ptr<engine::SpriteAtlas> LoadAtlas(std::string_view name) {
    return engine::SpriteAtlas::FromFile(kContent / "UI" / (std::string(name) + ".json"),
                                         "UI/" + std::string(name));
}

// Reads the names from the JSON itself instead of asking SpriteAtlas, so the tests compare against
// what the file holds. A missing file or a missing "sprites" object makes the parser throw, which
// fails the test.
std::set<std::string> SpriteNames(std::string_view name) {
    std::ifstream in(kContent / "UI" / (std::string(name) + ".json"));
    const auto atlas = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& [sprite, rect] : atlas.at("sprites").items()) names.insert(sprite);
    return names;
}

TEST(ShippedIconAtlases, EveryRectangleIsAWholeCellOfItsOwnPicture) {
    for (const auto name : {IconCatalogue::kAtlas, IconCatalogue::kAtlas2}) {
        const auto atlas = LoadAtlas(name);
        // Asserts rather than expects, because the lines below dereference the atlas; the picture
        // is guarded in the same way.
        ASSERT_NE(atlas, nullptr) << name;
        EXPECT_EQ(atlas->TextureName(), "UI/" + std::string(name));
        std::string problem;
        const auto picture = platform::ReadPngFile(kContent / "UI" / (std::string(name) + ".png"), problem);
        ASSERT_TRUE(picture) << name << ": " << problem;
        // A power of two has one bit set, so 1024 & 1023 is 0 while 768 & 767 is 512.
        EXPECT_EQ(picture->width & (picture->width - 1), 0) << name << " width is a power of two";
        std::set<std::pair<int, int>> corners;
        for (const auto& sprite : SpriteNames(name)) {
            const auto* cell = atlas->GetSprite(sprite);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->width, AtlasPacker::kCellSize) << sprite;
            EXPECT_EQ(cell->height, AtlasPacker::kCellSize) << sprite;
            // Neither remainder is negative for a corner inside the picture, so the sum is 0 only
            // when both are: a corner at (256, 130) gives 0 + 2.
            EXPECT_EQ(cell->x % AtlasPacker::kCellSize + cell->y % AtlasPacker::kCellSize, 0)
                << sprite << " on the grid";
            EXPECT_LE(cell->x + cell->width, picture->width) << sprite;
            EXPECT_LE(cell->y + cell->height, picture->height) << sprite;
            // insert reports false for a corner that is already there. As the cells are of one
            // size and on the grid, different corners also mean that no two overlap.
            EXPECT_TRUE(corners.insert({cell->x, cell->y}).second) << sprite << " shares a cell";
            // Drawn in the middle, cut away at the corners (the buttons' frames are round).
            const auto alphaAt = [&](int x, int y) {
                // x and y count from the cell's corner, while the rows are as long as the whole
                // picture. Four bytes make a pixel and the fourth is alpha: for a cell at (128,
                // 0), alphaAt(0, 0) reads byte 128 * 4 + 3 = 515.
                return picture
                    ->rgba[(static_cast<std::size_t>(cell->y + y) * picture->width + cell->x + x) * 4 + 3];
            };
            const int middle = AtlasPacker::kCellSize / 2;
            EXPECT_EQ(alphaAt(middle, middle), 255) << sprite << " has a drawn cell";
            EXPECT_EQ(alphaAt(0, 0), 0) << sprite << " is cut to the round frame";
            EXPECT_EQ(alphaAt(AtlasPacker::kCellSize - 1, AtlasPacker::kCellSize - 1), 0) << sprite;
        }
    }
}

// The icons of the shipped tables by the atlas they belong in, read from the
// table files themselves: [0] iconAtlas, [1] iconAtlas2.
std::array<std::set<std::string>, 2> ExpectedIcons() {
    const std::set<std::string> second = {"eyebrow", "skin", "cheek", "eyeshadow", "tatoo", "mascara"};
    std::array<std::set<std::string>, 2> expected;
    for (const char* table :
         {"hairs", "cloths", "underwear", "makeup", "accesary", "background", "animation", "color"}) {
        std::ifstream in(kContent / "DB" / (std::string(table) + ".json"));
        // A record with no icon name is passed over, and the set folds names that several records
        // share. The type is read with at(), so a record that has an icon but no type throws
        // instead of landing in the wrong atlas.
        for (const auto& record : nlohmann::json::parse(in))
            if (const auto icon = record.value("icon_name", std::string()); !icon.empty())
                expected[second.contains(record.at("type").get<std::string>()) ? 1 : 0].insert(icon);
    }
    for (const char* table : {"expression", "sight"}) {
        std::ifstream in(kContent / "DB" / (std::string(table) + ".json"));
        // These two tables go to the second atlas whatever their type, and here a record without
        // an icon name throws.
        for (const auto& record : nlohmann::json::parse(in))
            expected[1].insert(record.at("icon_name").get<std::string>());
    }
    return expected;
}

TEST(ShippedIconAtlases, TheCatalogueSortsEveryIconOfTheTablesIntoItsAtlasOnce) {
    engine::ResourceStore store(kContent);
    // StyleDB is shared by the whole process, so it is emptied before loading and again once the
    // entries are taken. The entries are used after that, so they must not point into the tables.
    vestiqora::StyleDB::UnloadDB();
    vestiqora::StyleDB::LoadDB(store);
    const auto entries = IconCatalogue::FromStyleDB();
    vestiqora::StyleDB::UnloadDB();
    const auto expected = ExpectedIcons();
    for (std::size_t i = 0; i < 2; ++i) {
        const auto atlas = i == 0 ? IconCatalogue::kAtlas : IconCatalogue::kAtlas2;
        std::set<std::string> names;
        // The set comparison below cannot see a name that is listed twice, so the repeat is caught
        // at insertion.
        for (const auto& entry : IconCatalogue::InAtlas(entries, atlas))
            EXPECT_TRUE(names.insert(entry.iconName).second) << entry.iconName << " listed twice";
        EXPECT_EQ(names, expected[i]) << atlas;
    }
    // Finds the first entry of the type, so the check also pins which expression comes first in
    // the catalogue.
    const auto facial =
        std::ranges::find(entries, std::string("facial"), &vestiqora::studio::IconEntry::type);
    ASSERT_NE(facial, entries.end()) << "expressions are listed as facial items";
    EXPECT_EQ(facial->iconName, "Icon_Facial_Neutral_01");
}

// Comparing whole sets works both ways: an icon without a cell fails, and so does a cell that no
// record uses. An icon in the wrong atlas fails both lines.
TEST(ShippedIconAtlases, EveryIconOfTheTablesIsInTheAtlasTheDressingScreenLooksIn) {
    const auto expected = ExpectedIcons();
    EXPECT_EQ(SpriteNames(IconCatalogue::kAtlas), expected[0]);
    EXPECT_EQ(SpriteNames(IconCatalogue::kAtlas2), expected[1]);
}

}  // namespace
