// Everything the app knows about an item type string, in one table: the style
// table holding its records, how the model shows it, the folder of its
// resources, the equip position it is worn at, the atlas of its button icons
// and the main category of the dressing screen that lists it. The style
// database, the save context, the model and the dressing screen all read it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/EquipPosition.h"

namespace vestiqora {

// The table resource "DB/<name>" that holds a type's records.
enum class StyleTable {
    None,
    hairs,
    cloths,
    underwear,
    makeup,
    accesary,
    background,
    animation,
    color,
    attachitem,
    expression,
    sight,
};

enum class ItemKind {
    Object,            // an object template instantiated on the model
    Texture,           // a texture on body materials
    Colour,            // the record's colour on body materials
    TextureAndColour,  // both treatments
    Pose,              // body animation and height
    Expression,        // blend shapes of the face
    Eyeball,           // tiling and offset of the pupil texture
};

enum class IconAtlas { iconAtlas, iconAtlas2 };

struct ItemType {
    std::string_view type;
    StyleTable table;
    ItemKind kind;
    // Under "Item/"; empty for types whose resources have no folder.
    std::string_view folder;
    EquipPosition position;
    IconAtlas atlas;
    // Empty for types that no sub-category button lists.
    std::string_view mainCategory;
};

class ItemTypes {
public:
    static std::span<const ItemType> All();
    // nullptr for a string that is no item type.
    static const ItemType* Find(std::string_view type);
    // The sub-categories of a main category, in button order; empty for an
    // unknown key.
    static std::vector<std::string> InMainCategory(std::string_view mainCategory);
    static std::string_view TableName(StyleTable table);

    static bool IsTexture(ItemKind kind) {
        return kind == ItemKind::Texture || kind == ItemKind::TextureAndColour;
    }
    static bool IsColour(ItemKind kind) {
        return kind == ItemKind::Colour || kind == ItemKind::TextureAndColour;
    }
};

}  // namespace vestiqora
