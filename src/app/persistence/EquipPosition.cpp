/*
 * Maps a position number to its name through a table indexed by the value itself, falling back to
 * the digits where no name exists.
 */
#include "app/persistence/EquipPosition.h"

#include <iterator>
#include <string_view>

namespace vestiqora {

std::string EquipPositionName(int32_t pos) {
    static constexpr std::string_view kNames[] = {
        "Hair",    "Hat",           "UpperCloth", "MiddleCloth", "LowerCloth",     "Shoe",
        "Eyebrow", "Mascara",       "Eyeshadow",  "Cheek",       "Lens",           "Lips",
        "Tatoo",   "Ear",           "Glasses",    "Earring",     "Necklace",       "BraceletLeft",
        "",        "BraceletRight", "Hand_Prop",  "Bag",         "Wing",           "Etc",
        "Facial",  "Animation",     "UnderWear",  "Skin",        "EyeshadowColor", "NeckKara",
        "Eyeball", "CheekColor",    "Background",
    };
    // Catches a position added at the end without its name.
    static_assert(std::size(kNames) == static_cast<std::size_t>(EquipPosition::Background) + 1);
    if (pos == ToPos(EquipPosition::None)) return "None";
    if (pos == ToPos(EquipPosition::Count)) return "Count";
    // The blank entry at 18 keeps later names aligned and comes out as "18"; 33 to 39 lie past the
    // table and also give digits.
    if (pos >= 0 && pos < static_cast<int32_t>(std::size(kNames)) && !kNames[pos].empty())
        return std::string(kNames[pos]);
    return std::to_string(pos);
}

}  // namespace vestiqora
