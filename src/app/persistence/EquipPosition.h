// The model's equip positions. The values index the item states of an outfit
// and are written into outfit files and used by value across the app, so
// they never change: 18 is unused and Count is 40, leaving room beyond
// Background.
#pragma once

#include <cstdint>
#include <string>

namespace vestiqora {

enum class EquipPosition : int32_t {
    None = -1,
    Hair = 0,
    Hat = 1,
    UpperCloth = 2,
    MiddleCloth = 3,
    LowerCloth = 4,
    Shoe = 5,
    Eyebrow = 6,
    Mascara = 7,
    Eyeshadow = 8,
    Cheek = 9,
    Lens = 10,
    Lips = 11,
    Tatoo = 12,
    Ear = 13,
    Glasses = 14,
    Earring = 15,
    Necklace = 16,
    BraceletLeft = 17,
    BraceletRight = 19,
    Hand_Prop = 20,
    Bag = 21,
    Wing = 22,
    Etc = 23,
    Facial = 24,
    Animation = 25,
    UnderWear = 26,
    Skin = 27,
    EyeshadowColor = 28,
    NeckKara = 29,
    Eyeball = 30,
    CheekColor = 31,
    Background = 32,
    Count = 40,
};

// Positions travel as plain integers between the screens, the model and the
// save context.
constexpr int32_t ToPos(EquipPosition position) { return static_cast<int32_t>(position); }

// The enumerator's name, or the number for a value that has none.
std::string EquipPositionName(int32_t pos);

}  // namespace vestiqora
