#include "app/styledb/StyleDB.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/runtime/Logger.h"

namespace vestiqora {

std::optional<std::vector<ItemDB>> StyleDB::hairs;
std::optional<std::vector<ItemDB>> StyleDB::cloths;
std::optional<std::vector<ItemDB>> StyleDB::underwear;
std::optional<std::vector<ItemDB>> StyleDB::makeup;
std::optional<std::vector<ItemDB>> StyleDB::accesary;
std::optional<std::vector<ItemDB>> StyleDB::effects;
std::optional<std::vector<ExpressionDB>> StyleDB::expressions;
std::optional<std::vector<StringSetDB>> StyleDB::stringSet;
std::optional<std::vector<CategoryDB>> StyleDB::categoryDB;
std::optional<std::vector<ShopItemDB>> StyleDB::shopItems;
std::optional<std::vector<Package>> StyleDB::packageItems;
std::optional<std::vector<ItemDB>> StyleDB::animations;
std::optional<std::vector<ItemDB>> StyleDB::colors;
std::optional<std::vector<ItemDB>> StyleDB::attachItems;
std::optional<std::vector<EyeballDB>> StyleDB::eyeballs;
std::optional<std::vector<PaletteDB>> StyleDB::pallets;
std::vector<CameraDB> StyleDB::cameraSettings;
int32_t StyleDB::stringDBMode = 0;

namespace {

using ItemTable = std::optional<std::vector<ItemDB>>;

// An item type and the table holding it; a null table is a type that is
// known but lives outside the item tables.
struct TypeTable {
    std::string_view type;
    const ItemTable* table;
};

const TypeTable* FindType(std::span<const TypeTable> map, std::string_view type) {
    const auto it = std::ranges::find(map, type, &TypeTable::type);
    return it == map.end() ? nullptr : &*it;
}

constexpr std::string_view kTextureTypes[] = {"eyebrow", "mascara", "eyeshadow", "cheek", "lens",
                                              "tatoo",   "ear",     "underwear", "lips"};
constexpr std::string_view kColorTypes[] = {"skin", "eyeshadow_color", "cheek_color", "lips"};

}  // namespace

void StyleDB::LoadDB(engine::ResourceStore& store) {
    hairs = LoadDBHelper<ItemDB>(store, "DB/hairs");
    cloths = LoadDBHelper<ItemDB>(store, "DB/cloths");
    underwear = LoadDBHelper<ItemDB>(store, "DB/underwear");
    makeup = LoadDBHelper<ItemDB>(store, "DB/makeup");
    accesary = LoadDBHelper<ItemDB>(store, "DB/accesary");
    effects = LoadDBHelper<ItemDB>(store, "DB/background");
    expressions = LoadDBHelper<ExpressionDB>(store, "DB/expression");
    stringSet = LoadDBHelper<StringSetDB>(store, "DB/stringset");
    categoryDB = LoadDBHelper<CategoryDB>(store, "DB/category");
    shopItems = LoadDBHelper<ShopItemDB>(store, "DB/shop");
    packageItems = LoadDBHelper<Package>(store, "DB/package");
    animations = LoadDBHelper<ItemDB>(store, "DB/animation");
    colors = LoadDBHelper<ItemDB>(store, "DB/color");
    attachItems = LoadDBHelper<ItemDB>(store, "DB/attachitem");
    eyeballs = LoadDBHelper<EyeballDB>(store, "DB/sight");
    pallets = LoadDBHelper<PaletteDB>(store, "DB/Palette");
    cameraSettings = LoadDBHelper<CameraDB>(store, "DB/camera");

    // Stable, so that items sharing an order keep the order of their file on
    // every platform. attachItems holds only linked items and is not shown.
    for (ItemTable* table : {&hairs, &cloths, &underwear, &makeup, &accesary, &animations, &colors, &effects})
        std::ranges::stable_sort(**table, {}, &ItemDB::order);
}

void StyleDB::UnloadDB() {
    for (ItemTable* table :
         {&hairs, &cloths, &underwear, &makeup, &accesary, &effects, &animations, &colors, &attachItems})
        table->reset();
    expressions.reset();
    stringSet.reset();
    categoryDB.reset();
    shopItems.reset();
    packageItems.reset();
    eyeballs.reset();
    pallets.reset();
    cameraSettings.clear();
}

const std::vector<ItemDB>* StyleDB::GetItemDBList(std::string_view type) {
    // "facial" answers with the accessory table here (unlike GetItemDB);
    // callers list expressions from Expressions() instead.
    static constexpr TypeTable kListTables[] = {
        {"hair", &hairs},
        {"underwear", &underwear},
        {"shirts", &cloths},
        {"shoes", &cloths},
        {"onepiece", &cloths},
        {"skirts", &cloths},
        {"socks", &cloths},
        {"eyebrow", &makeup},
        {"mascara", &makeup},
        {"eyeshadow", &makeup},
        {"cheek", &makeup},
        {"lens", &makeup},
        {"lips", &makeup},
        {"tatoo", &makeup},
        {"ear", &makeup},
        {"accesary", &accesary},
        {"hat", &accesary},
        {"glasses", &accesary},
        {"earring", &accesary},
        {"necklace", &accesary},
        {"left_bracelet", &accesary},
        {"right_bracelet", &accesary},
        {"ring", &accesary},
        {"bag", &accesary},
        {"wings", &accesary},
        {"faceetc", &accesary},
        {"facial", &accesary},
        {"skin", &colors},
        {"eyeshadow_color", &colors},
        {"cheek_color", &colors},
        {"animation", &animations},
        {"bg", &effects},
    };

    const TypeTable* entry = FindType(kListTables, type);
    if (!entry) {
        engine::Logger::LogError("item type : " + std::string(type) + " is not exist");
        return nullptr;
    }
    return List(*entry->table);
}

const ItemDB* StyleDB::GetItemDB(int32_t itemID, std::string_view type) {
    static constexpr TypeTable kItemTables[] = {
        {"hair", &hairs},
        {"underwear", &underwear},
        {"shirts", &cloths},
        {"shoes", &cloths},
        {"cloths", &cloths},
        {"onepiece", &cloths},
        {"skirts", &cloths},
        {"socks", &cloths},
        {"makeup", &makeup},
        {"eyebrow", &makeup},
        {"mascara", &makeup},
        {"eyeshadow", &makeup},
        {"cheek", &makeup},
        {"lens", &makeup},
        {"lips", &makeup},
        {"tatoo", &makeup},
        {"ear", &makeup},
        {"accesary", &accesary},
        {"hat", &accesary},
        {"glasses", &accesary},
        {"earring", &accesary},
        {"necklace", &accesary},
        {"left_bracelet", &accesary},
        {"right_bracelet", &accesary},
        {"ring", &accesary},
        {"bag", &accesary},
        {"wings", &accesary},
        {"faceetc", &accesary},
        {"eyeshadow_color", &colors},
        {"skin", &colors},
        {"cheek_color", &colors},
        {"neck_kara", &attachItems},
        {"animation", &animations},
        {"bg", &effects},
        // Expressions and eyeballs have records of their own types.
        {"facial", nullptr},
        {"eyeball", nullptr},
    };

    const TypeTable* entry = FindType(kItemTables, type);
    if (!entry) {
        engine::Logger::LogError("item ID : " + std::to_string(itemID) + " Type : " + std::string(type) +
                                 " is not exist");
        return nullptr;
    }
    if (!entry->table || !*entry->table) return nullptr;
    const auto& records = **entry->table;
    const auto it = std::ranges::find(records, itemID, &ItemDB::index);
    return it == records.end() ? nullptr : &*it;
}

bool StyleDB::IsTextureType(std::string_view type) { return std::ranges::count(kTextureTypes, type) > 0; }

bool StyleDB::IsColorType(std::string_view type) { return std::ranges::count(kColorTypes, type) > 0; }

const CategoryDB* StyleDB::GetCategory(std::string_view type) {
    if (categoryDB) {
        const auto it = std::ranges::find(*categoryDB, type, &CategoryDB::type);
        if (it != categoryDB->end()) return &*it;
    }
    engine::Logger::LogError("Get Category DB :" + std::string(type) + " not found!");
    return nullptr;
}

const StringSetDB* StyleDB::GetStringSet(int32_t index) {
    if (!stringSet) return nullptr;
    const auto it = std::ranges::find(*stringSet, index, &StringSetDB::index);
    return it == stringSet->end() ? nullptr : &*it;
}

std::string StyleDB::GetStringByIndex(int32_t index) {
    const StringSetDB* record = GetStringSet(index);
    if (!record) {
        engine::Logger::LogError("GetString By Index with wrong index : " + std::to_string(index));
        return {};
    }
    switch (stringDBMode) {
        case 2:
            return record->string_jp;
        case 1:
            return record->string_en;
        case 0:
            return record->string_ko;
        default:
            engine::Logger::LogError("GetString By Index with wrong locale index : " +
                                     std::to_string(stringDBMode));
            return {};
    }
}

}  // namespace vestiqora
