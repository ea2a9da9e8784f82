/*
 * Starts a provider sign-in and leaves for the title before its result is known. The result comes
 * back through a callback that Enter installs on the SocialLogin component, so it normally arrives
 * when another screen is current. A new email first resets the account fields in the save and is
 * registered; then, as for a known email, the account component is set up and queried. The save is
 * written at the end of both paths.
 */
#include "app/screens/Login.h"

#include "app/core/UiObjects.h"
#include "app/online/SocialLogin.h"
#include "app/online/UserAccountManager.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;

GameContext::Login::Login(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::Login), std::string(UIStateName(UIState::Login))) {}

void GameContext::Login::Enter() {
    Screen::Enter();
    auto* social = context->GetGameObject().GetComponent<SocialLogin>();
    // Entering the screen ends the session in use, before a provider can be chosen.
    if (social) social->Logout();
    auto* panel = context->loginPanel.Get();
    ShowObject(panel, true);
    // Looked up again on each visit; without the login panel the handle is empty, and the calls
    // below are given null.
    LoginPopupPanel = panel ? panel->Find("Login Panel") : nullptr;
    ShowObject(LoginPopupPanel.Get(), true);
    auto* popup = LoginPopupPanel.Get();
    SetObjectText(popup ? popup->Find("Notify Text") : nullptr, StyleDB::GetStringByIndex(kNotifyText));
    // Exit leaves this callback in place on purpose of the flow: HandleMessage leaves the screen
    // right after starting a sign-in, so clearing it there would lose the result.
    if (social)
        social->OnCompleteLogin = [this](const std::string& emailID, const std::string& platform) {
            OnCompleteLogin(emailID, platform);
        };
    context->SetLoginState();
}

void GameContext::Login::Exit() {
    Screen::Exit();
    ShowObject(LoginPopupPanel.Get(), false);
    ShowObject(context->loginPanel.Get(), false);
}

void GameContext::Login::HandleMessage(const std::string& msg) {
    auto* social = context->GetGameObject().GetComponent<SocialLogin>();
    if (msg == "GoogleLogin") {
        if (social) social->GoogleLogin();
        LeaveForTitle();
    } else if (msg == "FacebookLogin") {
        if (social) social->FaceBookLogin();
        LeaveForTitle();
    } else if (msg == "AppleGameCenterLogin") {
        if (social) social->AppleLogin();
        LeaveForTitle();
    } else if (msg == "Login") {
        ShowObject(context->loginPanel.Get(), true);
    } else if (msg == "LoginClose" || msg == "BackButton") {
        LeaveForTitle();
    }
}

void GameContext::Login::LeaveForTitle() {
    ShowObject(context->loginPanel.Get(), false);
    context->SetState(UIState::Title);
}

void GameContext::Login::OnCompleteLogin(const std::string& emailID, const std::string& platform) {
    auto& save = *context->save;
    // An empty email carries no account: nothing in the save changes and the server is not asked.
    if (emailID.empty()) {
        Logger::Log("User Email : " + save.UserEmail());
        return;
    }
    // The comparison must come before the email is stored, or a new account would look like the
    // known one and never be registered.
    if (emailID != save.UserEmail()) {
        save.SetUserEmail(emailID);
        RegistNewUser(emailID, platform);
    }
    if (auto* account = context->GetGameObject().GetComponent<UserAccountManager>()) {
        // This runs for new and known emails alike; for a new one the registration request has
        // already been made by RegistNewUser.
        account->Initilize(emailID, save.LoginAccountType());
        account->GetUserInfo();
        // The first signed-in run needs the server's day for its daily reward too.
        account->GetServerTime();
    }
    save.SaveAccount();
    ShowObject(context->saveLoadSceneButton.Get(), true);
}

void GameContext::Login::RegistNewUser(const std::string& emailID, const std::string& platform) {
    auto& save = *context->save;
    // Purchases held in the save belong to the previous account and must not pass to the new one.
    save.ClearPurchasedItems();
    save.SetUserEmail(emailID);
    // The previous account's user id must not name the new account: a cloud
    // save before the server's answer would write into the old one.
    save.SetUserID("");
    // A platform name other than these three leaves the stored account type as it was.
    if (platform == "google")
        save.SetLoginAccountType(kGoogleAccount);
    else if (platform == "facebook")
        save.SetLoginAccountType(kFacebookAccount);
    else if (platform == "applegamecenter")
        save.SetLoginAccountType(kAppleAccount);
    save.SaveAccount();
    Logger::Log("user regist with : " + emailID);
    if (auto* account = context->GetGameObject().GetComponent<UserAccountManager>()) {
        account->Initilize(emailID, save.LoginAccountType());
        account->RegistUser(emailID, save.LoginAccountType());
    }
}

}  // namespace vestiqora
