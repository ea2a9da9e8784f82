#include "app/screens/NotifyPopup.h"

#include "app/core/UiObjects.h"

namespace vestiqora {

GameContext::NotifyPopup::NotifyPopup(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::NotifyPopup),
             std::string(UIStateName(UIState::NotifyPopup))) {}

void GameContext::NotifyPopup::Enter() {
    Screen::Enter();
    ShowObject(context->notifyPopup.Get(), true);
}

void GameContext::NotifyPopup::Exit() {
    Screen::Exit();
    ShowObject(context->notifyPopup.Get(), false);
    OkCallback = nullptr;
    NoCallback = nullptr;
}

void GameContext::NotifyPopup::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    if (msg == "NotifyOk")
        Answer(OkCallback);
    else if (msg == "NotifyNo" || msg == "BackButton")
        Answer(NoCallback);
}

// The callback runs from a copy: closing the popup inside it clears the
// fields while it is still running.
void GameContext::NotifyPopup::Answer(const PopupCallback& callback) {
    if (const PopupCallback run = callback) run();
    context->CloseMessagePopup();
}

}  // namespace vestiqora
