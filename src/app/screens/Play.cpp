/*
 * Routes the dressing screen's buttons, mostly to other screens, and the rest to operations of the
 * context. The item panel's open state is read from the scene on Exit and applied again on Enter,
 * so the context may toggle the panel in between without telling this screen.
 */
#include "app/screens/Play.h"

#include "app/core/UiObjects.h"
#include "app/model/ModelHandler.h"

namespace vestiqora {

GameContext::Play::Play(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::Play), std::string(UIStateName(UIState::Play))) {}

void GameContext::Play::Enter() {
    Screen::Enter();
    ShowObject(context->inGameCanvas.Get(), true);
    ShowObject(context->inGameSubPanel.Get(), itemPanelState);
    // The two toggle buttons exclude each other: the first shows while the item panel is closed,
    // the second while it is open.
    ShowObject(context->toggleButton.Get(), !itemPanelState);
    ShowObject(context->toggleButton2.Get(), itemPanelState);
    context->UpdateUserInfoUI();
}

// The canvas stays up: the other screens open over the room.
void GameContext::Play::Exit() {
    Screen::Exit();
    // Must be read before the panel is hidden on the next line; otherwise each return would find
    // it closed.
    itemPanelState = IsShown(context->inGameSubPanel.Get());
    ShowObject(context->inGameSubPanel.Get(), false);
    ShowObject(context->toggleButton.Get(), false);
    ShowObject(context->toggleButton2.Get(), false);
}

void GameContext::Play::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    if (msg == "DailyReward") {
        context->SetState(UIState::DailyRewardPopup);
    } else if (msg == "RemoveAll") {
        AskRemoveAll();
    } else if (msg == "AdShopButton") {
        // Set before the switch, so the flag already holds when the shop opens.
        context->ADShopMode = true;
        context->SetState(UIState::ShopPopup);
    } else if (msg == "ItemListToggle") {
        context->ItemToggle();
    } else if (msg == "SystemButton" || msg == "BackButton") {
        context->SetState(UIState::SystemPopup);
    } else if (msg == "CameraButton") {
        context->SetState(UIState::CameraMode);
    } else if (msg == "SaveLoadButton") {
        context->SetState(UIState::SaveMode);
    } else if (msg == "ColorButton") {
        context->SetState(UIState::ColorPallete);
    } else if (msg == "CameraModeChange") {
        context->PresetCameraButtonClicked();
    } else if (msg == "ChangeLookAtLock") {
        context->LookAtLockButtonClicked();
    }
}

// The popup closes itself after the answer.
void GameContext::Play::AskRemoveAll() {
    auto* owner = context;
    context->MessagePopup(
        kRemoveAllQuestion,
        [owner] {
            // The order matters: the reset comes first, the default items go on next, and the worn
            // items are marked last, when the outfit is final. Without a model handler only the
            // defaults are skipped.
            owner->ResetModelItem();
            if (owner->modelHandler) owner->modelHandler->SetDefaultItem();
            owner->Dressing().MarkWornItemAgain();
        },
        [owner] { owner->CloseMessagePopup(); });
}

}  // namespace vestiqora
