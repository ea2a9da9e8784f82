/*
 * Asks for consent inside the login panel, which it borrows by hiding the sign-in part and showing
 * the guide part. Enter looks the parts up by name and keeps handles to them for the messages and
 * for Exit. Whichever way the question is closed, Answer records the result and picks the next
 * screen.
 */
#include "app/screens/UserAgree.h"

#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"

namespace vestiqora {

GameContext::UserAgree::UserAgree(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::UserAgree), std::string(UIStateName(UIState::UserAgree))) {}

void GameContext::UserAgree::Enter() {
    Screen::Enter();
    auto* panel = context->loginPanel.Get();
    ShowObject(panel, true);
    ShowObject(panel ? panel->Find("Login Panel") : nullptr, false);
    agreePanel = panel ? panel->Find("Guide Panel") : nullptr;
    ShowObject(agreePanel.Get(), true);
    termsPanel = panel ? panel->Find("Terms Panel") : nullptr;
    SetObjectText(context->AgreementText.Get(), StyleDB::GetStringByIndex(kAgreementText));
}

void GameContext::UserAgree::Exit() {
    Screen::Exit();
    ShowObject(agreePanel.Get(), false);
    ShowObject(context->loginPanel.Get(), false);
}

void GameContext::UserAgree::HandleMessage(const std::string& msg) {
    if (msg == "UserAgreeOK") {
        Answer(true);
    } else if (msg == "UserAgreeNO") {
        Answer(false);
    } else if (msg == "UserAgreeClose" || msg == "BackButton") {
        // Closing peels off one layer at a time: with the terms open it hides them, and without
        // them it counts as a refusal.
        if (IsShown(termsPanel.Get()))
            ShowObject(termsPanel.Get(), false);
        else
            Answer(false);
    } else if (msg == "UserTermsShow") {
        ShowObject(termsPanel.Get(), true);
    } else if (msg == "UserTermsClose") {
        ShowObject(termsPanel.Get(), false);
    }
}

void GameContext::UserAgree::Answer(bool agreed) {
    auto& save = *context->save;
    save.SetUserAgree(agreed);
    // Cleared for a refusal too, or Title::Execute would send the user straight back here.
    save.SetIsFirstLogin(false);
    // Saved before the state changes, so the next screen starts from an account that already holds
    // the answer.
    save.SaveAccount();
    context->SetState(agreed ? UIState::Login : UIState::Title);
}

}  // namespace vestiqora
