// Screen ids of the state machine; each screen's name is its enumerator's.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vestiqora {

enum class UIState : int32_t {
    Title = 0,
    Login = 1,
    UserAgree = 2,
    SaveDataScene = 3,
    Loading = 4,
    Play = 5,
    DailyRewardPopup = 6,
    SystemPopup = 7,
    ShopPopup = 8,
    CameraMode = 9,
    SaveMode = 10,
    ColorPallete = 11,
    NotifyPopup = 12,
};

inline constexpr std::array<std::string_view, 13> kUIStateNames{
    "Title",       "Login",      "UserAgree",        "SaveDataScene",
    "Loading",     "Play",       "DailyRewardPopup", "SystemPopup",
    "ShopPopup",   "CameraMode", "SaveMode",         "ColorPallete",
    "NotifyPopup",
};

constexpr std::string_view UIStateName(UIState state) {
    return kUIStateNames[static_cast<std::size_t>(state)];
}

// Sounds of the context's audio sources, by index.
enum class SoundCase : int32_t { BGM = 0, Select = 1, GetItem = 2 };

// What the palette screen colours.
enum class ColorChangeTarget : int32_t { Hair1 = 0, Hair2 = 1, Eyebrow = 2 };

}  // namespace vestiqora
