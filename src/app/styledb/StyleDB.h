// The style database: every content table (items, expressions, eyeballs,
// palettes, camera presets, sub-categories, shop offers, packages, strings),
// loaded once into static lists and answered by linear lookups. As a
// component it also tags an item button with the item it stands for.
//
// Sections: component fields; loading; item lookups; other lookups; lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/styledb/CameraDB.h"
#include "app/styledb/CategoryDB.h"
#include "app/styledb/DBRecordReader.h"
#include "app/styledb/ExpressionDB.h"
#include "app/styledb/EyeballDB.h"
#include "app/styledb/ItemDB.h"
#include "app/styledb/ItemTypes.h"
#include "app/styledb/Package.h"
#include "app/styledb/PaletteDB.h"
#include "app/styledb/ShopItemDB.h"
#include "app/styledb/StringSetDB.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/Component.h"

namespace vestiqora {

class StyleDB : public engine::Cloneable<StyleDB> {
public:
    // The item an item button stands for.
    int32_t itemIndex = -1;
    std::string itemType;

    // Loads the seventeen tables from "DB/..." resources and sorts the item
    // tables by order. A table that cannot be read is left empty and logged.
    static void LoadDB(engine::ResourceStore& store);
    // Returns every list to its state before the first load, so that a fresh
    // LoadDB starts over (tests, reloading content).
    static void UnloadDB();
    template <DBRecord Record>
    static std::vector<Record> LoadDBHelper(engine::ResourceStore& store, std::string_view resourcePath);

    // The whole item table holding type (callers filter by ItemDB::type), or
    // nullptr for an unknown type (logged) or a table not loaded.
    static const std::vector<ItemDB>* GetItemDBList(std::string_view type);
    // The first record with that id in the table of type; nullptr when absent,
    // for "facial" and "eyeball" (other tables), or for an unknown type (logged).
    static const ItemDB* GetItemDB(int32_t itemID, std::string_view type);
    static bool IsTextureType(std::string_view type);
    static bool IsColorType(std::string_view type);

    static const CategoryDB* GetCategory(std::string_view type);
    static const StringSetDB* GetStringSet(int32_t index);
    // The text in the current language; empty (and logged) for an unknown
    // index or language. An empty text is returned as it is, never replaced
    // by another language.
    static std::string GetStringByIndex(int32_t index);
    // 0 Korean, 1 English, 2 Japanese.
    static int32_t StringDBMode() { return stringDBMode; }
    static void SetStringDBMode(int32_t mode) { stringDBMode = mode; }

    // The tables' lists; nullptr while not loaded, except the camera presets,
    // which start as an empty list.
    static const std::vector<CameraDB>& CameraSettings() { return cameraSettings; }
    static const std::vector<ExpressionDB>* Expressions() { return List(expressions); }
    static const std::vector<EyeballDB>* Eyeballs() { return List(eyeballs); }
    static const std::vector<ItemDB>* Animations() { return List(animations); }
    static const std::vector<PaletteDB>* Pallets() { return List(pallets); }
    static const std::vector<ShopItemDB>* ShopItemList() { return List(shopItems); }
    static const std::vector<Package>* PackageList() { return List(packageItems); }

private:
    // The list of an item table; nullptr for the tables of other records.
    static const std::optional<std::vector<ItemDB>>* ItemList(StyleTable table);
    template <class Record>
    static const std::vector<Record>* List(const std::optional<std::vector<Record>>& list) {
        return list ? &*list : nullptr;
    }

    static std::optional<std::vector<ItemDB>> hairs;
    static std::optional<std::vector<ItemDB>> cloths;
    static std::optional<std::vector<ItemDB>> underwear;
    static std::optional<std::vector<ItemDB>> makeup;
    static std::optional<std::vector<ItemDB>> accesary;
    static std::optional<std::vector<ItemDB>> effects;
    static std::optional<std::vector<ExpressionDB>> expressions;
    static std::optional<std::vector<StringSetDB>> stringSet;
    static std::optional<std::vector<CategoryDB>> categoryDB;
    static std::optional<std::vector<ShopItemDB>> shopItems;
    static std::optional<std::vector<Package>> packageItems;
    static std::optional<std::vector<ItemDB>> animations;
    static std::optional<std::vector<ItemDB>> colors;
    static std::optional<std::vector<ItemDB>> attachItems;
    static std::optional<std::vector<EyeballDB>> eyeballs;
    static std::optional<std::vector<PaletteDB>> pallets;
    static std::vector<CameraDB> cameraSettings;
    static int32_t stringDBMode;
};

template <DBRecord Record>
std::vector<Record> StyleDB::LoadDBHelper(engine::ResourceStore& store, std::string_view resourcePath) {
    const auto text = store.LoadText(resourcePath);
    return DBRecordReader::ReadTable<Record>(resourcePath, text.get());
}

}  // namespace vestiqora
