/*
 * Puts a native confirmation in front of both cloud transfers. The message picks a question and a
 * UserAccountManager method, and Confirm carries the method into the alert's callback, so nothing
 * is sent or fetched until the user answers.
 */
#include "app/screens/SaveDataScene.h"

#include "app/core/UiObjects.h"
#include "app/online/UserAccountManager.h"
#include "app/styledb/StyleDB.h"
#include "platform/alert/NativeAlert.h"

namespace vestiqora {

GameContext::SaveDataScene::SaveDataScene(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::SaveDataScene),
             std::string(UIStateName(UIState::SaveDataScene))) {}

void GameContext::SaveDataScene::Enter() {
    Screen::Enter();
    ShowObject(context->saveLoadPanel.Get(), true);
}

void GameContext::SaveDataScene::Exit() {
    Screen::Exit();
    ShowObject(context->saveLoadPanel.Get(), false);
}

void GameContext::SaveDataScene::HandleMessage(const std::string& msg) {
    if (msg == "SendSaveData")
        Confirm(kConfirmSend, &UserAccountManager::SendSaveData);
    else if (msg == "RecvSaveData")
        Confirm(kConfirmReceive, &UserAccountManager::GetSaveData);
    else if (msg == "close")
        context->SetState(UIState::Title);
}

void GameContext::SaveDataScene::Confirm(int32_t question, void (UserAccountManager::*action)()) {
    context->Services().alert.Show(
        "Notice", StyleDB::GetStringByIndex(question), {"OK", "CANCEL"},
        [this, action](const std::string& caption) {
            // Cancelling keeps this screen open, so the other transfer can still be chosen.
            if (caption != "OK") return;
            if (auto* account = context->GetGameObject().GetComponent<UserAccountManager>())
                (account->*action)();
            // The title returns without waiting for the transfer, and also when there is no
            // account component to run it.
            context->SetState(UIState::Title);
        });
}

}  // namespace vestiqora
