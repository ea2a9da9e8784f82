// Checks the style tables that ship in content/DB through StyleDB: they load
// without errors and hold what the app relies on (every sub-category filled,
// the ids the app names, links and packages that resolve, palettes and camera
// presets addressed by position, every text the app asks for, in all three
// languages). The naming rules checked here are those of docs/content-catalogue.md.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"

namespace {

using vestiqora::StyleDB;
using ItemRecord = std::remove_cvref_t<decltype(StyleDB::GetItemDBList(std::string("hair"))->front())>;

enum class Kind { Object, Texture, Colour, TextureAndColour, Pose, Face };

struct SubCategory {
    const char* type;
    const char* prefix;  // first part of every resource and icon name of the type
    Kind kind;
    std::size_t minItems;
};

// The dressing screen's sub-categories, main category by main category.
const SubCategory kSubCategories[] = {
    {"hair", "Hair", Kind::Object, 5},
    {"underwear", "Underwear", Kind::Texture, 5},
    {"shirts", "Top", Kind::Object, 5},
    {"skirts", "Skirt", Kind::Object, 5},
    {"onepiece", "Onepiece", Kind::Object, 5},
    {"socks", "Socks", Kind::Object, 5},
    {"shoes", "Shoes", Kind::Object, 5},
    {"skin", "Skin", Kind::Colour, 5},
    {"eyebrow", "Eyebrow", Kind::Texture, 5},
    {"mascara", "Mascara", Kind::Texture, 5},
    {"eyeshadow", "Eyeshadow", Kind::Texture, 5},
    {"eyeshadow_color", "EyeshadowColor", Kind::Colour, 5},
    {"cheek", "Cheek", Kind::Texture, 5},
    {"cheek_color", "CheekColor", Kind::Colour, 5},
    {"lens", "Lens", Kind::Texture, 5},
    {"lips", "Lips", Kind::TextureAndColour, 5},
    {"tatoo", "Tatoo", Kind::Texture, 5},
    {"hat", "Hat", Kind::Object, 5},
    {"glasses", "Glasses", Kind::Object, 5},
    {"earring", "Earring", Kind::Object, 5},
    {"necklace", "Necklace", Kind::Object, 5},
    {"left_bracelet", "BraceletLeft", Kind::Object, 5},
    {"right_bracelet", "BraceletRight", Kind::Object, 5},
    {"facial", "Facial", Kind::Face, 5},
    {"eyeball", "Eyeball", Kind::Face, 5},
    {"animation", "Pose", Kind::Pose, 6},
    {"bg", "BG", Kind::Object, 6},
};

// Every item table, reached through one of its types, with the types it may hold.
const std::pair<const char*, std::set<std::string>> kItemTables[] = {
    {"hair", {"hair"}},
    {"shirts", {"shirts", "skirts", "onepiece", "socks", "shoes"}},
    {"underwear", {"underwear"}},
    {"lips", {"eyebrow", "mascara", "eyeshadow", "cheek", "lens", "lips", "tatoo", "ear"}},
    {"hat",
     {"hat", "glasses", "earring", "necklace", "left_bracelet", "right_bracelet", "ring", "bag", "wings",
      "faceetc"}},
    {"skin", {"skin", "eyeshadow_color", "cheek_color"}},
    {"animation", {"animation"}},
    {"bg", {"bg"}},
};

// Items the app refers to by id: default items, the first-run outfit, the
// make-up hair, the seated poses.
const std::pair<const char*, std::int32_t> kNamedItems[] = {
    {"hair", 34},     {"skirts", 158},        {"eyebrow", 7},      {"mascara", 268}, {"eyeshadow", 0},
    {"cheek", 2},     {"lens", 41},           {"lips", 8},         {"tatoo", 6},     {"underwear", 49},
    {"skin", 0},      {"eyeshadow_color", 8}, {"cheek_color", 20}, {"facial", 0},    {"eyeball", 0},
    {"animation", 0}, {"animation", 5},       {"animation", 6},    {"bg", 0},        {"bg", 4},
};

const std::int32_t kSeatedPoses[] = {5, 6};
constexpr std::int32_t kHiddenShopOffer = 2;
constexpr std::int32_t kMaxStamps = 5;  // stamp images on the offer panel template

// Every string index the app asks for by number, with the number of
// placeholders ({0}, {1}, ...) its caller fills.
const std::pair<std::int32_t, int> kUsedStrings[] = {
    {6, 0},   // reward shop: no connection or no video
    {8, 0},   // save slots: confirm delete
    {9, 0},   // save slots: confirm overwrite
    {10, 0},  // save slots: confirm save
    {11, 0},  // save slots: confirm load
    {12, 1},  // GIF progress, {0} percent
    {13, 0},  // picture saved
    {18, 0},  // stamp set complete
    {19, 0},  // stamp added
    {21, 1},  // title sign-in label, {0} user id
    {24, 0},  // agreement text
    {25, 0},  // contact mail subject
    {26, 2},  // contact mail body, {0} version, {1} user
    {34, 1},  // coins granted, {0} amount
    {37, 0},  // confirm taking everything off
    {38, 1},  // daily share reward, {0} coins
    {40, 0},  // storage permission: first request
    {41, 0},  // storage permission: refused for good
    {44, 0},  // storage permission: the app quits
    {45, 0},  // confirm quitting
    {46, 0},  // storage permission: refused once
    {48, 0},  // sign-in notice
    {53, 0},  // cloud load failed
    {54, 0},  // confirm upload
    {55, 0},  // confirm download
    {56, 0},  // cloud load succeeded
    {57, 0},  // upload succeeded
    {58, 0},  // upload failed
};

// A skirt's tex_name is a marker, not a resource name.
const std::set<std::string> kSkirtMarkers = {"", "null", "baseLowerUnderwearNaked"};

// A loaded table's list. StyleDB hands most lists out as pointers, none
// before loading; the camera presets as a reference.
template <class List>
const auto& Loaded(const List& list) {
    if constexpr (std::is_pointer_v<List>) {
        static const std::remove_const_t<std::remove_pointer_t<List>> none;
        if (list == nullptr) {
            ADD_FAILURE() << "table not loaded";
            return none;
        }
        return *list;
    } else {
        return list;
    }
}

bool IsHtmlColour(const std::string& text) {
    static const std::regex hex("#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})");
    static const std::set<std::string> names = {
        "red",     "cyan",  "blue",   "darkblue", "lightblue", "purple", "yellow", "lime",
        "fuchsia", "white", "silver", "grey",     "gray",      "black",  "orange", "brown",
        "maroon",  "green", "olive",  "navy",     "teal",      "aqua",   "magenta"};
    return std::regex_match(text, hex) || names.contains(text);
}

std::vector<const ItemRecord*> ItemsOfType(const std::string& type) {
    std::vector<const ItemRecord*> items;
    if (const auto* list = StyleDB::GetItemDBList(type))
        for (const auto& record : *list)
            if (record.type == type) items.push_back(&record);
    return items;
}

// The record (id, type) as the model finds it: ids are shared by the types of
// one table, so the record must also be of the asked type.
bool ItemExists(const std::string& type, std::int32_t id) {
    if (type == "facial") {
        for (const auto& e : Loaded(StyleDB::Expressions()))
            if (e.index == id) return true;
        return false;
    }
    if (type == "eyeball") {
        for (const auto& e : Loaded(StyleDB::Eyeballs()))
            if (e.index == id) return true;
        return false;
    }
    const auto* record = StyleDB::GetItemDB(id, type);
    return record != nullptr && record->type == type;
}

bool IsObjectType(const std::string& type) {
    for (const auto& sub : kSubCategories)
        if (type == sub.type) return sub.kind == Kind::Object;
    return false;
}

float Length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        store = std::make_unique<engine::ResourceStore>(std::filesystem::path(VQ_CONTENT_DIR));
        engine::LogCapture capture;
        StyleDB::LoadDB(*store);
        // A warning while loading means a field kept its default: a content fault too.
        for (const auto& line : capture.Lines())
            if (line.level != engine::LogLevel::Info) loadProblems.push_back(line.text);
    }
    static void TearDownTestSuite() {
        StyleDB::UnloadDB();
        store.reset();
    }

    static inline std::unique_ptr<engine::ResourceStore> store;
    static inline std::vector<std::string> loadProblems;
};

TEST_F(ShippedTables, LoadWithoutAnErrorOrWarning) {
    for (const auto& line : loadProblems) ADD_FAILURE() << "logged while loading: " << line;
}

TEST_F(ShippedTables, EverySubCategoryHasItsButtonAndEnoughItems) {
    for (const auto& sub : kSubCategories) {
        SCOPED_TRACE(sub.type);
        const auto* category = StyleDB::GetCategory(sub.type);
        ASSERT_NE(category, nullptr);
        const std::string prefix = std::string("Img_UI_Cat") + sub.prefix;
        EXPECT_EQ(category->deselet_img, prefix + "01");
        EXPECT_EQ(category->select_img, prefix + "02");

        std::size_t count = 0;
        if (std::string(sub.type) == "facial")
            count = Loaded(StyleDB::Expressions()).size();
        else if (std::string(sub.type) == "eyeball")
            count = Loaded(StyleDB::Eyeballs()).size();
        else
            count = ItemsOfType(sub.type).size();
        EXPECT_GE(count, sub.minItems);
    }
}

TEST_F(ShippedTables, ItemsCarryTheNamesAndValuesOfTheirKind) {
    static const std::regex stemPattern("[A-Z][A-Za-z]*_[A-Z][A-Za-z0-9]*_[0-9]{2}");
    for (const auto& sub : kSubCategories) {
        if (sub.kind == Kind::Face) continue;
        for (const auto* item : ItemsOfType(sub.type)) {
            SCOPED_TRACE(std::string(sub.type) + " " + std::to_string(item->index));
            // Every resource name of an item derives from one stem, Prefix_Descriptor_NN.
            ASSERT_EQ(item->icon_name.rfind("Icon_", 0), 0u) << item->icon_name;
            const std::string stem = item->icon_name.substr(5);
            EXPECT_TRUE(std::regex_match(stem, stemPattern)) << stem;
            EXPECT_EQ(stem.rfind(std::string(sub.prefix) + "_", 0), 0u) << stem;

            const bool object = sub.kind == Kind::Object || sub.kind == Kind::Pose;
            const bool texture = sub.kind == Kind::Texture || sub.kind == Kind::TextureAndColour;
            const bool colour = sub.kind == Kind::Colour || sub.kind == Kind::TextureAndColour;
            EXPECT_EQ(item->prefab_name, object ? stem : std::string());
            if (texture) {
                EXPECT_EQ(item->tex_name, "Tex_" + stem);
            }
            if (std::string(sub.type) == "skirts") {
                EXPECT_TRUE(kSkirtMarkers.contains(item->tex_name)) << item->tex_name;
            }
            if (colour) {
                EXPECT_TRUE(IsHtmlColour(item->color)) << item->color;
            } else {
                EXPECT_EQ(item->color, "");
            }
            if (std::string(sub.type) == "shoes") {
                EXPECT_GE(item->offset_y, 0.0f);  // the heel blend, 0 flat to 1 highest
                EXPECT_LE(item->offset_y, 1.0f);
            }
        }
    }
    for (const auto& expression : Loaded(StyleDB::Expressions()))
        EXPECT_EQ(expression.icon_name.rfind("Icon_Facial_", 0), 0u) << expression.icon_name;
    for (const auto& eyeball : Loaded(StyleDB::Eyeballs()))
        EXPECT_EQ(eyeball.icon_name.rfind("Icon_Eyeball_", 0), 0u) << eyeball.icon_name;
}

TEST_F(ShippedTables, IdsAreUniqueAndOrdersDistinctWithinEachTable) {
    for (const auto& [lookupType, types] : kItemTables) {
        SCOPED_TRACE(lookupType);
        const auto* list = StyleDB::GetItemDBList(lookupType);
        ASSERT_NE(list, nullptr);
        std::set<std::int32_t> ids, orders;
        for (const auto& record : *list) {
            EXPECT_TRUE(types.contains(record.type)) << record.type << " " << record.index;
            EXPECT_TRUE(ids.insert(record.index).second) << "id " << record.index << " repeats";
            // The load sort is not stable, so equal orders would list in no fixed order.
            EXPECT_TRUE(orders.insert(record.order).second) << "order " << record.order << " repeats";
        }
    }
    auto expectUnique = [](const auto& list, const char* table) {
        std::set<std::int32_t> ids;
        for (const auto& record : list)
            EXPECT_TRUE(ids.insert(record.index).second) << table << ": id " << record.index << " repeats";
    };
    expectUnique(Loaded(StyleDB::Expressions()), "expression");
    expectUnique(Loaded(StyleDB::Eyeballs()), "sight");
    expectUnique(Loaded(StyleDB::ShopItemList()), "shop");
}

TEST_F(ShippedTables, IdsTheAppNamesExist) {
    for (const auto& [type, id] : kNamedItems) EXPECT_TRUE(ItemExists(type, id)) << type << " " << id;

    for (std::int32_t id : kSeatedPoses) {
        const auto* pose = StyleDB::GetItemDB(id, "animation");
        ASSERT_NE(pose, nullptr) << id;
        // Seated clips keep the hips at standing height; the offset lowers the
        // model to the floor, by less than its own height.
        EXPECT_LT(pose->offset_y, 0.0f) << id;
        EXPECT_GT(pose->offset_y, -1.6f) << id;
    }

    bool hiddenOfferFound = false;
    for (const auto& offer : Loaded(StyleDB::ShopItemList()))
        if (offer.index == kHiddenShopOffer) hiddenOfferFound = offer.type == "ad";
    EXPECT_TRUE(hiddenOfferFound) << "shop offer " << kHiddenShopOffer;
}

TEST_F(ShippedTables, LinksPointAtItemsThatExist) {
    int linked = 0, hiding = 0;
    for (const auto& [lookupType, types] : kItemTables) {
        const auto* list = StyleDB::GetItemDBList(lookupType);
        ASSERT_NE(list, nullptr) << lookupType;
        for (const auto& record : *list) {
            SCOPED_TRACE(record.type + " " + std::to_string(record.index));
            if (record.add_index_1 == -2) {
                ++hiding;
                EXPECT_TRUE(IsObjectType(record.add_type_1)) << "hides " << record.add_type_1;
                continue;
            }
            if (record.add_index_1 < 0) {
                EXPECT_EQ(record.add_index_1, -1);
                continue;
            }
            ++linked;
            // Follow the chain of links: every step exists and the chain ends.
            std::string type = record.add_type_1;
            std::int32_t id = record.add_index_1;
            int steps = 0;
            while (id >= 0 && steps < 8) {
                const auto* next = StyleDB::GetItemDB(id, type);
                ASSERT_NE(next, nullptr) << "link to " << type << " " << id;
                EXPECT_EQ(next->type, type);
                type = next->add_type_1;
                id = next->add_index_1;
                ++steps;
            }
            EXPECT_LT(id, 0) << "the links from here do not end";
        }
    }
    EXPECT_GT(linked, 0) << "no item brings a linked item";
    EXPECT_GT(hiding, 0) << "no item hides another";
}

TEST_F(ShippedTables, PalettesAreListedByIndex) {
    const auto& palettes = Loaded(StyleDB::Pallets());
    EXPECT_GE(palettes.size(), 8u);
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        const auto& p = palettes[i];
        SCOPED_TRACE("palette " + std::to_string(i));
        EXPECT_EQ(p.index, static_cast<std::int32_t>(i));
        for (const std::string* colour : {&p.ui_color, &p.hair_color, &p.hair_color2, &p.brow_color,
                                          &p.hair_rimColor, &p.hair_specularColor})
            EXPECT_TRUE(IsHtmlColour(*colour)) << *colour;
    }
}

TEST_F(ShippedTables, CameraPresetsAreNumberedAndFrameTheModel) {
    const auto& presets = Loaded(StyleDB::CameraSettings());
    EXPECT_GE(presets.size(), 3u);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const auto& c = presets[i];
        SCOPED_TRACE("preset " + std::to_string(i));
        EXPECT_EQ(c.index, static_cast<std::int32_t>(i));
        const float shown = Length(c.pos_x1, c.pos_y1, c.pos_z1);
        const float hidden = Length(c.pos_x2, c.pos_y2, c.pos_z2);
        // Within the pinch zoom's far limit, and closer with the menu hidden.
        EXPECT_GT(hidden, 0.5f);
        EXPECT_LE(hidden, shown);
        EXPECT_LE(shown, 18.0f);
        // The model (about 1.6 tall, facing +Z) is in front of the camera, which
        // stands at target - offset, between the floor and a little above her head.
        // With the menu shown the camera looks at a point up to half a metre
        // below the floor, so that what it frames shows above the panel.
        EXPECT_LT(c.pos_z1, 0.0f);
        EXPECT_LT(c.pos_z2, 0.0f);
        EXPECT_GE(c.orbiterHeight1_y, -0.5f);
        EXPECT_GE(c.orbiterHeight2_y, 0.0f);
        for (float target : {c.orbiterHeight1_y, c.orbiterHeight2_y}) EXPECT_LE(target, 1.6f);
        for (float eye : {c.orbiterHeight1_y - c.pos_y1, c.orbiterHeight2_y - c.pos_y2}) {
            EXPECT_GE(eye, 0.0f);
            EXPECT_LE(eye, 2.5f);
        }
        for (float lift : {c.modelHeight1_y, c.modelHeight2_y}) {
            EXPECT_GE(lift, 0.0f);
            EXPECT_LE(lift, 1.0f);
        }
    }
}

TEST_F(ShippedTables, EveryTextTheAppAsksForExistsInAllLanguages) {
    for (const auto& [index, placeholders] : kUsedStrings) {
        SCOPED_TRACE("string " + std::to_string(index));
        const auto* strings = StyleDB::GetStringSet(index);
        ASSERT_NE(strings, nullptr);
        for (const std::string* text : {&strings->string_ko, &strings->string_en, &strings->string_jp}) {
            EXPECT_FALSE(text->empty());
            for (int p = 0; p < placeholders; ++p)
                EXPECT_NE(text->find("{" + std::to_string(p) + "}"), std::string::npos) << *text;
            EXPECT_EQ(text->find("{" + std::to_string(placeholders) + "}"), std::string::npos) << *text;
            if (placeholders == 0) {
                EXPECT_EQ(text->find('{'), std::string::npos) << *text;
            }
        }
    }
}

TEST_F(ShippedTables, ShopOffersAreCoinOrStampOffersWithTheirTexts) {
    const auto& offers = Loaded(StyleDB::ShopItemList());
    std::set<std::int32_t> packages;
    for (const auto& package : Loaded(StyleDB::PackageList())) packages.insert(package.package_index);

    int coinOffers = 0, stampOffers = 0;
    std::set<std::string> codes;
    for (const auto& offer : offers) {
        SCOPED_TRACE("offer " + std::to_string(offer.index));
        EXPECT_EQ(offer.type, "ad");
        EXPECT_FALSE(offer.banner_name.empty());
        EXPECT_FALSE(offer.purchase_code.empty());
        EXPECT_TRUE(codes.insert(offer.purchase_code).second) << offer.purchase_code << " repeats";
        for (std::int32_t index : {offer.name_string_index, offer.desc_string_index}) {
            const auto* strings = StyleDB::GetStringSet(index);
            ASSERT_NE(strings, nullptr) << "string " << index;
            EXPECT_FALSE(strings->string_ko.empty() || strings->string_en.empty() ||
                         strings->string_jp.empty());
        }
        if (offer.bonus_item_type1 == 1) {
            ++coinOffers;
            EXPECT_GT(offer.bonus_item_amount1, 0);
            EXPECT_EQ(offer.package_index, -1);
            continue;
        }
        EXPECT_GT(offer.package_index, 0);
        EXPECT_TRUE(packages.contains(offer.package_index)) << "package " << offer.package_index;
        EXPECT_LE(offer.stamp_count, kMaxStamps);
        if (offer.index == kHiddenShopOffer) continue;
        ++stampOffers;
        EXPECT_GT(offer.stamp_count, 0);
    }
    EXPECT_GT(coinOffers, 0);
    EXPECT_GT(stampOffers, 0);
}

TEST_F(ShippedTables, PackagesHoldItemsThatExist) {
    const auto& packages = Loaded(StyleDB::PackageList());
    EXPECT_FALSE(packages.empty());
    std::set<std::int32_t> ids;
    for (const auto& p : packages) {
        SCOPED_TRACE("package " + std::to_string(p.package_index));
        EXPECT_GT(p.package_index, 0);
        EXPECT_TRUE(ids.insert(p.package_index).second) << "repeats";
        const std::pair<const std::string&, std::int32_t> entries[] = {
            {p.type1, p.index1}, {p.type2, p.index2}, {p.type3, p.index3},
            {p.type4, p.index4}, {p.type5, p.index5}, {p.type6, p.index6}};
        int items = 0;
        for (const auto& [type, id] : entries) {
            if (id < 0) {
                EXPECT_EQ(type, "");  // an unused pair, which the account skips
                continue;
            }
            ++items;
            EXPECT_TRUE(ItemExists(type, id)) << type << " " << id;
        }
        EXPECT_GT(items, 0);
    }
}

}  // namespace
