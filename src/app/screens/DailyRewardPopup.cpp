/*
 * Shows its panel on entering, hides it on leaving and takes no part in the reward itself.
 */
#include "app/screens/DailyRewardPopup.h"

#include "app/core/UiObjects.h"

namespace vestiqora {

GameContext::DailyRewardPopup::DailyRewardPopup(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::DailyRewardPopup),
             std::string(UIStateName(UIState::DailyRewardPopup))) {}

void GameContext::DailyRewardPopup::Enter() {
    Screen::Enter();
    ShowObject(context->dailyRewardPopUp.Get(), true);
}

void GameContext::DailyRewardPopup::Exit() {
    Screen::Exit();
    ShowObject(context->dailyRewardPopUp.Get(), false);
}

void GameContext::DailyRewardPopup::HandleMessage(const std::string& msg) {
    // Both ways out lead to the dressing screen, whichever screen was current before; other
    // messages are ignored.
    if (msg == "Close" || msg == "BackButton") context->SetState(UIState::Play);
}

}  // namespace vestiqora
