/*
 * Holds one constant row per item type string and answers lookups by walking the rows. Find
 * returns a pointer into the static array, which stays valid for the whole run. InMainCategory
 * collects rows in table order, so moving a row moves its button. TableName works on a second
 * array indexed by the numeric value of StyleTable, so that array and the enum have to change
 * together.
 */
#include "app/styledb/ItemTypes.h"

#include <algorithm>
#include <array>

namespace vestiqora {
namespace {

using K = ItemKind;
using P = EquipPosition;
using T = StyleTable;
constexpr IconAtlas A1 = IconAtlas::iconAtlas;
constexpr IconAtlas A2 = IconAtlas::iconAtlas2;

// Rows in the order the dressing screen lists a main category's
// sub-categories. Types without content (ear, ring, ...) keep what the
// lookups have always answered for them. Skin is a colour and never loads a
// resource; it keeps the make-up folder that its records' names point into.
// clang-format off
constexpr std::array kItemTypes{
    //       type               table          kind                 folder         position           atlas main category
    ItemType{"hair",            T::hairs,      K::Object,           "Hair/",       P::Hair,           A1, "cloths"},
    ItemType{"underwear",       T::underwear,  K::Texture,          "Underwear/",  P::UnderWear,      A1, "cloths"},
    ItemType{"shirts",          T::cloths,     K::Object,           "Cloths/",     P::UpperCloth,     A1, "cloths"},
    ItemType{"skirts",          T::cloths,     K::Object,           "Cloths/",     P::MiddleCloth,    A1, "cloths"},
    ItemType{"onepiece",        T::cloths,     K::Object,           "Cloths/",     P::UpperCloth,     A1, "cloths"},
    ItemType{"socks",           T::cloths,     K::Object,           "Cloths/",     P::LowerCloth,     A1, "cloths"},
    ItemType{"shoes",           T::cloths,     K::Object,           "Cloths/",     P::Shoe,           A1, "cloths"},
    ItemType{"skin",            T::color,      K::Colour,           "Makeup/",     P::Skin,           A2, "makeup"},
    ItemType{"eyebrow",         T::makeup,     K::Texture,          "Makeup/",     P::Eyebrow,        A2, "makeup"},
    ItemType{"mascara",         T::makeup,     K::Texture,          "Makeup/",     P::Mascara,        A2, "makeup"},
    ItemType{"eyeshadow",       T::makeup,     K::Texture,          "Makeup/",     P::Eyeshadow,      A2, "makeup"},
    ItemType{"eyeshadow_color", T::color,      K::Colour,           "",            P::EyeshadowColor, A1, "makeup"},
    ItemType{"cheek",           T::makeup,     K::Texture,          "Makeup/",     P::Cheek,          A2, "makeup"},
    ItemType{"cheek_color",     T::color,      K::Colour,           "",            P::CheekColor,     A1, "makeup"},
    ItemType{"lens",            T::makeup,     K::Texture,          "Makeup/",     P::Lens,           A1, "makeup"},
    ItemType{"lips",            T::makeup,     K::TextureAndColour, "Makeup/",     P::Lips,           A1, "makeup"},
    ItemType{"tatoo",           T::makeup,     K::Texture,          "Makeup/",     P::Tatoo,          A2, "makeup"},
    ItemType{"ear",             T::makeup,     K::Texture,          "Makeup/",     P::None,           A1, ""},
    ItemType{"hat",             T::accesary,   K::Object,           "Accesary/",   P::Hat,            A1, "props"},
    ItemType{"glasses",         T::accesary,   K::Object,           "Accesary/",   P::Glasses,        A1, "props"},
    ItemType{"earring",         T::accesary,   K::Object,           "Accesary/",   P::Earring,        A1, "props"},
    ItemType{"necklace",        T::accesary,   K::Object,           "Accesary/",   P::Necklace,       A1, "props"},
    ItemType{"left_bracelet",   T::accesary,   K::Object,           "Accesary/",   P::BraceletLeft,   A1, "props"},
    ItemType{"right_bracelet",  T::accesary,   K::Object,           "Accesary/",   P::BraceletRight,  A1, "props"},
    ItemType{"ring",            T::accesary,   K::Object,           "",            P::None,           A1, ""},
    ItemType{"bag",             T::accesary,   K::Object,           "",            P::Bag,            A1, ""},
    ItemType{"wings",           T::accesary,   K::Object,           "",            P::None,           A1, ""},
    ItemType{"faceetc",         T::accesary,   K::Object,           "",            P::None,           A1, ""},
    ItemType{"hand_prop",       T::None,       K::Object,           "",            P::Hand_Prop,      A1, ""},
    ItemType{"wing",            T::None,       K::Object,           "",            P::Wing,           A1, ""},
    ItemType{"etc",             T::None,       K::Object,           "",            P::Etc,            A1, ""},
    ItemType{"neck_kara",       T::attachitem, K::Object,           "AttachItem/", P::NeckKara,       A1, ""},
    ItemType{"animation",       T::animation,  K::Pose,             "",            P::Animation,      A1, "animation"},
    ItemType{"bg",              T::background, K::Object,           "Background/", P::Background,     A1, "effect"},
    ItemType{"facial",          T::expression, K::Expression,       "",            P::Facial,         A2, "facial"},
    ItemType{"eyeball",         T::sight,      K::Eyeball,          "",            P::Eyeball,        A2, "facial"},
};
// clang-format on

constexpr bool TypesAreUnique() {
    // Compares each pair of rows once, as j starts after i. Find stops at the first match, so a
    // second row with the same type could not be reached through it.
    for (std::size_t i = 0; i < kItemTypes.size(); ++i)
        for (std::size_t j = i + 1; j < kItemTypes.size(); ++j)
            if (kItemTypes[i].type == kItemTypes[j].type) return false;
    return true;
}
// Evaluated at compile time, so a repeated type string stops the build instead of hiding a row at
// run time.
static_assert(TypesAreUnique(), "an item type string is listed twice");

// Entry n is the name for the StyleTable enumerator with value n: None is 0 and has an empty name,
// hairs is 1, sight is 11. The size of 12 rejects a surplus name, but a missing one would leave an
// empty string at the end and two swapped ones would still compile, so a new enumerator needs its
// name at the same place.
constexpr std::array<std::string_view, 12> kTableNames{
    "",           "hairs",     "cloths", "underwear",  "makeup",     "accesary",
    "background", "animation", "color",  "attachitem", "expression", "sight",
};

}  // namespace

// A view of the static rows in table order; nothing is copied.
std::span<const ItemType> ItemTypes::All() { return kItemTypes; }

// The match is exact and case-sensitive, so "Hair" gives nullptr, as does an empty string. Table
// names count only where they are item types too: "underwear" is both, while "cloths" names a
// table and a main category but no type.
const ItemType* ItemTypes::Find(std::string_view type) {
    const auto it = std::ranges::find(kItemTypes, type, &ItemType::type);
    return it == kItemTypes.end() ? nullptr : &*it;
}

// For "facial" this gives "facial" and then "eyeball"; for "cloths" it runs from "hair" to
// "shoes". The strings are copies that the caller owns.
std::vector<std::string> ItemTypes::InMainCategory(std::string_view mainCategory) {
    std::vector<std::string> types;
    // Rows that no button lists store an empty main category, so without this check an empty key
    // would match them and return "ear", "ring", "bag" and others.
    if (mainCategory.empty()) return types;
    for (const auto& row : kItemTypes)
        if (row.mainCategory == mainCategory) types.emplace_back(row.type);
    return types;
}

// The value is used directly as the array index, so table must be one of the declared enumerators.
// None gives an empty name.
std::string_view ItemTypes::TableName(StyleTable table) {
    return kTableNames[static_cast<std::size_t>(table)];
}

}  // namespace vestiqora
