/*
 * Binds each UIState to a function that builds its screen, in one constant table handed out as a
 * span. The table is checked while compiling, so a missing or doubled state stops the build. A new
 * screen needs its header included above and a row in the table.
 */
#include "app/screens/ScreenCatalogue.h"

#include <array>

#include "app/screens/CameraMode.h"
#include "app/screens/ColorPallete.h"
#include "app/screens/DailyRewardPopup.h"
#include "app/screens/Loading.h"
#include "app/screens/Login.h"
#include "app/screens/NotifyPopup.h"
#include "app/screens/Play.h"
#include "app/screens/SaveDataScene.h"
#include "app/screens/SaveMode.h"
#include "app/screens/ShopPopup.h"
#include "app/screens/SystemPopup.h"
#include "app/screens/Title.h"
#include "app/screens/UserAgree.h"

namespace vestiqora {
namespace {

// Gives all screen classes one function signature, so that their addresses fit the same field of
// ScreenEntry.
template <class S>
std::unique_ptr<GameContext::Screen> Make(GameContext& context) {
    return std::make_unique<S>(context);
}

constexpr std::array kScreens{
    ScreenEntry{UIState::Title, &Make<GameContext::Title>},
    ScreenEntry{UIState::Loading, &Make<GameContext::Loading>},
    ScreenEntry{UIState::Login, &Make<GameContext::Login>},
    ScreenEntry{UIState::UserAgree, &Make<GameContext::UserAgree>},
    ScreenEntry{UIState::SaveDataScene, &Make<GameContext::SaveDataScene>},
    ScreenEntry{UIState::Play, &Make<GameContext::Play>},
    ScreenEntry{UIState::DailyRewardPopup, &Make<GameContext::DailyRewardPopup>},
    ScreenEntry{UIState::SystemPopup, &Make<GameContext::SystemPopup>},
    ScreenEntry{UIState::ShopPopup, &Make<GameContext::ShopPopup>},
    ScreenEntry{UIState::CameraMode, &Make<GameContext::CameraMode>},
    ScreenEntry{UIState::SaveMode, &Make<GameContext::SaveMode>},
    ScreenEntry{UIState::ColorPallete, &Make<GameContext::ColorPallete>},
    ScreenEntry{UIState::NotifyPopup, &Make<GameContext::NotifyPopup>},
};

// Ids in range, none repeated and as many rows as names together mean that each id occurs once.
// With 13 names, a second row for id 5 fails in the loop, and a dropped row fails the final count,
// 12 against 13.
constexpr bool NamesEveryStateOnce() {
    std::array<int, kUIStateNames.size()> seen{};
    for (const auto& entry : kScreens) {
        const auto id = static_cast<std::size_t>(entry.state);
        if (id >= seen.size() || seen[id]++ != 0) return false;
    }
    return kScreens.size() == seen.size();
}

static_assert(NamesEveryStateOnce(), "the screen table must name every UIState exactly once");

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const ScreenEntry> ScreenCatalogue() { return kScreens; }

}  // namespace vestiqora
