/*
 * Keeps the style tables in static storage and answers lookups by type string, item id or string
 * index. LoadDB has to run before the lookups can find records, and UnloadDB empties the tables
 * again. A type string is turned into a StyleTable value, mostly through ItemTypes, and ItemList
 * turns that value into the member holding the records. Record pointers lead into these vectors,
 * so they must not be kept across UnloadDB or another LoadDB.
 */
#include "app/styledb/StyleDB.h"

#include <algorithm>
#include <string>

#include "app/styledb/ItemTypes.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

// No value means not loaded, which differs from loaded but empty. cameraSettings is a plain vector
// and cannot tell the two apart.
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
// The language of GetStringByIndex: 0 Korean, 1 English, 2 Japanese. LoadDB and UnloadDB leave it
// alone, so the choice survives a reload.
int32_t StyleDB::stringDBMode = 0;

namespace {

using ItemTable = std::optional<std::vector<ItemDB>>;

// Beside the item types, the record lookup accepts the names of three tables.
struct TableAlias {
    std::string_view name;
    StyleTable table;
};
// These tables each hold several item types and their names are not types themselves. "underwear"
// and "animation" need no alias because ItemTypes has rows for them.
constexpr TableAlias kTableAliases[] = {
    {"cloths", StyleTable::cloths},
    {"makeup", StyleTable::makeup},
    {"accesary", StyleTable::accesary},
};

StyleTable AliasedTable(std::string_view name) {
    const auto it = std::ranges::find(kTableAliases, name, &TableAlias::name);
    return it == std::end(kTableAliases) ? StyleTable::None : it->table;
}

}  // namespace

// Some members are named differently from their resource: effects is read from DB/background and
// eyeballs from DB/sight.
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
    // Palettes and cameras have no order column and are not sorted below; they stay in file order.
    pallets = LoadDBHelper<PaletteDB>(store, "DB/Palette");
    cameraSettings = LoadDBHelper<CameraDB>(store, "DB/camera");

    // Stable, so that items sharing an order keep the order of their file on
    // every platform. attachItems holds only linked items and is not shown.
    for (ItemTable* table : {&hairs, &cloths, &underwear, &makeup, &accesary, &animations, &colors, &effects})
        std::ranges::stable_sort(**table, {}, &ItemDB::order);
}

void StyleDB::UnloadDB() {
    // attachItems belongs here although the sort in LoadDB leaves it out: a table missing from
    // this list would go on answering lookups after unloading.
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

// Returns the address of the optional, so callers can tell a table without ItemDB records
// (nullptr) from one that is not loaded (an optional without a value).
const std::optional<std::vector<ItemDB>>* StyleDB::ItemList(StyleTable table) {
    switch (table) {
        case StyleTable::hairs:
            return &hairs;
        case StyleTable::cloths:
            return &cloths;
        case StyleTable::underwear:
            return &underwear;
        case StyleTable::makeup:
            return &makeup;
        case StyleTable::accesary:
            return &accesary;
        case StyleTable::background:
            return &effects;
        case StyleTable::animation:
            return &animations;
        case StyleTable::color:
            return &colors;
        case StyleTable::attachitem:
            return &attachItems;
        // Named instead of covered by a default, so that compilers which check switches over enums
        // can point out a new enumerator.
        case StyleTable::None:
        case StyleTable::expression:
        case StyleTable::sight:
            break;
    }
    return nullptr;
}

const std::vector<ItemDB>* StyleDB::GetItemDBList(std::string_view type) {
    // The lists feed the dressing screen's buttons: "accesary" names its
    // table, "facial" answers with the accessory table (callers list
    // expressions from Expressions()), and the collars, reached only as
    // linked items, have no list.
    StyleTable table = StyleTable::None;
    // Tested before the type lookup because "facial" is an item type as well, and its own table,
    // expression, would end in the error below.
    if (type == "accesary" || type == "facial") {
        table = StyleTable::accesary;
    } else if (const ItemType* known = ItemTypes::Find(type);
               known && known->table != StyleTable::attachitem) {
        // The type only selects a table and does not filter it: "shirts" and "shoes" both lead to
        // cloths.
        table = known->table;
    }
    const ItemTable* list = ItemList(table);
    if (!list) {
        // Reached by unknown strings, by "neck_kara", whose table is kept out above, by types
        // without a table such as "hand_prop", and by "eyeball", whose records are not ItemDB.
        engine::Logger::LogError("item type : " + std::string(type) + " is not exist");
        return nullptr;
    }
    return List(*list);
}

// The type only chooses the table, and the record's own type is not compared: id 5 asked for as
// "shirts" or as "shoes" gives the same record of cloths.
const ItemDB* StyleDB::GetItemDB(int32_t itemID, std::string_view type) {
    StyleTable table = AliasedTable(type);
    if (const ItemType* known = ItemTypes::Find(type)) table = known->table;
    // Expressions and eyeballs have records of their own types.
    if (table == StyleTable::expression || table == StyleTable::sight) return nullptr;
    const ItemTable* list = ItemList(table);
    // Expression and eyeball types have already returned without a log line, so this reports
    // unknown strings and types without a table, such as "wing".
    if (!list) {
        engine::Logger::LogError("item ID : " + std::to_string(itemID) + " Type : " + std::string(type) +
                                 " is not exist");
        return nullptr;
    }
    if (!*list) return nullptr;
    // A search by index, not by position, because sorting by order has moved the records.
    const auto it = std::ranges::find(**list, itemID, &ItemDB::index);
    return it == (*list)->end() ? nullptr : &*it;
}

// Not the opposite of IsColorType: "lips" is both, "hair" is neither, and an unknown string gives
// false in both.
bool StyleDB::IsTextureType(std::string_view type) {
    const ItemType* known = ItemTypes::Find(type);
    return known && ItemTypes::IsTexture(known->kind);
}

bool StyleDB::IsColorType(std::string_view type) {
    const ItemType* known = ItemTypes::Find(type);
    return known && ItemTypes::IsColour(known->kind);
}

const CategoryDB* StyleDB::GetCategory(std::string_view type) {
    // A table that is not loaded and a type that is not listed end in the same error.
    if (categoryDB) {
        const auto it = std::ranges::find(*categoryDB, type, &CategoryDB::type);
        if (it != categoryDB->end()) return &*it;
    }
    engine::Logger::LogError("Get Category DB :" + std::string(type) + " not found!");
    return nullptr;
}

// Stays silent on a miss; GetStringByIndex does the logging.
const StringSetDB* StyleDB::GetStringSet(int32_t index) {
    if (!stringSet) return nullptr;
    const auto it = std::ranges::find(*stringSet, index, &StringSetDB::index);
    return it == stringSet->end() ? nullptr : &*it;
}

// Returns a copy, so the text stays usable after UnloadDB.
std::string StyleDB::GetStringByIndex(int32_t index) {
    const StringSetDB* record = GetStringSet(index);
    if (!record) {
        engine::Logger::LogError("GetString By Index with wrong index : " + std::to_string(index));
        return {};
    }
    // There is no fallback between languages: a text left empty in the chosen one is returned
    // empty, without an error.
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
