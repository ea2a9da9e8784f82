// The shipped UI atlas against its users: every sprite the sub-category table
// and the shipped scenes ask of it is there, and every rectangle lies inside
// the atlas texture, apart from the others, with borders that fit it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/styledb/CategoryDB.h"
#include "app/styledb/StyleDB.h"
#include "engine/render/Texture.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

constexpr const char* kAtlas = "UI/uiAtlas";

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The sprite names a layout gives for the UI atlas: an Image's sprite and a
// ButtonGroupImage's lists.
void CollectSprites(const nlohmann::json& node, std::set<std::string>& names) {
    // value() with a default throws on anything but an object, so arrays and plain values skip
    // both look-ups.
    if (node.is_object()) {
        // An Image without a sprite name asks nothing of the atlas and is left out.
        if (node.value("atlas", "") == kAtlas && !node.value("sprite", "").empty())
            names.insert(node["sprite"].get<std::string>());
        if (node.value("uiAtlas", "") == kAtlas)
            for (const char* list : {"pressedSpriteNames", "deselectedSpriteNames"})
                for (const auto& name : node.value(list, std::vector<std::string>{})) names.insert(name);
    }
    // Goes down through objects and arrays alike. Looping over a JSON object visits its values, so
    // a reference is found at any depth and under any key. Plain values end the recursion.
    if (node.is_structured())
        for (const auto& child : node) CollectSprites(child, names);
}

class ShippedUiAtlas : public ::testing::Test {
protected:
    // Must stay above atlas: members are initialised in the order of their declaration, and atlas
    // is loaded from this store.
    engine::ResourceStore store{VQ_CONTENT_DIR};
    std::shared_ptr<engine::SpriteAtlas> atlas = store.Load<engine::SpriteAtlas>(kAtlas);
};

TEST_F(ShippedUiAtlas, HoldsEverySpriteTheCategoryTableAndTheScenesName) {
    ASSERT_NE(atlas, nullptr);
    const auto categories = vestiqora::StyleDB::LoadDBHelper<vestiqora::CategoryDB>(store, "DB/category");
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(categories.empty());
    for (const auto& category : categories)
        for (const auto& name : {category.deselet_img, category.select_img})
            EXPECT_NE(atlas->GetSprite(name), nullptr) << category.type << ": " << name;

    std::set<std::string> sceneSprites;
    // Looks at the .json files directly inside the folder; directory_iterator does not enter
    // subfolders. The set keeps a name used by several scenes once.
    for (const auto& entry : std::filesystem::directory_iterator(VQ_CONTENT_DIR "/Scenes"))
        if (entry.path().extension() == ".json") CollectSprites(ReadJson(entry.path()), sceneSprites);
    // One known name proves that the walk still understands the layout format. If the keys
    // changed, the set would be empty and the next loop would pass unnoticed.
    EXPECT_TRUE(sceneSprites.contains("Btn_Round")) << "the scene walk found none of the known sprites";
    for (const auto& name : sceneSprites) EXPECT_NE(atlas->GetSprite(name), nullptr) << name;
}

TEST_F(ShippedUiAtlas, SpritesLieApartInsideTheTextureWithBordersThatFit) {
    ASSERT_NE(atlas, nullptr);
    const auto texture = store.Load<engine::Texture>(atlas->TextureName());
    ASSERT_NE(texture, nullptr);
    std::vector<const engine::Sprite*> sprites;
    // The names come from the JSON description and the rectangles from the loaded atlas, so the
    // two are compared as well.
    const auto description = ReadJson(VQ_CONTENT_DIR "/UI/uiAtlas.json");
    for (const auto& [name, rect] : description.at("sprites").items())
        sprites.push_back(atlas->GetSprite(name));
    // Equal counts mean that the checks below cover the whole atlas.
    ASSERT_EQ(sprites.size(), atlas->Count());

    for (const auto* s : sprites) {
        SCOPED_TRACE(s->name);
        EXPECT_GT(s->width, 0);
        EXPECT_GT(s->height, 0);
        EXPECT_GE(s->x, 0);
        EXPECT_GE(s->y, 0);
        // The right edge is exclusive and may equal the texture's width: in a texture 64 wide, a
        // sprite at x = 56 with width 8 still fits.
        EXPECT_LE(s->x + s->width, texture->Width());
        EXPECT_LE(s->y + s->height, texture->Height());
        // Strictly less: borders of 4 and 4 on a width of 8 leave 0 for the middle and fail, while
        // a width of 9 leaves 1 and passes.
        EXPECT_LT(s->borderLeft + s->borderRight, s->width) << "a sliced sprite keeps a middle";
        EXPECT_LT(s->borderBottom + s->borderTop, s->height) << "a sliced sprite keeps a middle";
    }
    // Starting j at i + 1 compares each pair once and no sprite with itself.
    for (std::size_t i = 0; i < sprites.size(); ++i)
        for (std::size_t j = i + 1; j < sprites.size(); ++j) {
            const auto &a = *sprites[i], &b = *sprites[j];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching is allowed: widths of 8 at x = 0 and x = 8 give 0 + 8 <= 8.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

}  // namespace
