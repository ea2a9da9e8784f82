/*
 * Turns a provider's completed sign-in into an account key and a token for the server component.
 * Wire finds the provider components and points their completion callbacks here, and all of them
 * end in Complete. The restored callback is the shared state that decides the outcome there: while
 * it is set, the completion answers RestoreSession; otherwise it is a new sign-in that updates
 * mailAddress and loginMethod and reaches OnCompleteLogin.
 */
#include "app/online/SocialLogin.h"

#include "app/online/AppleLogin.h"
#include "app/online/FacebookManager.h"
#include "app/online/GoogleLogin.h"
#include "app/online/UserAccountManager.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {

using engine::Logger;

SocialLogin* SocialLogin::s_instance = nullptr;

SocialLogin::SocialLogin() { s_instance = this; }

SocialLogin::~SocialLogin() {
    // A newer SocialLogin may have taken the place already, and its entry must stay.
    if (s_instance == this) s_instance = nullptr;
}

std::string_view SocialLogin::KeySuffix(std::string_view platform) {
    if (platform == "google") return ".g";
    if (platform == "facebook") return ".fb";
    if (platform == "applegamecenter") return ".app";
    return {};
}

void SocialLogin::Start() { Wire(); }

// The providers are found once, whether the component has started or a
// caller came first.
void SocialLogin::Wire() {
    // When none of the three was found, the next call searches again; once one is found, the
    // others are not looked for any more.
    if (googler || fb || apple) return;
    auto& object = GetGameObject();
    googler = object.GetComponent<vestiqora::GoogleLogin>();
    fb = object.GetComponent<FacebookManager>();
    apple = object.GetComponent<vestiqora::AppleLogin>();
    if (googler) googler->OnLoginComplete = [this] { OnGoogleComplete(); };
    if (fb) fb->OnLoginComplete = [this] { OnFacebookComplete(); };
    // Apple sign-ins reach the account flow as well, under their own type.
    if (apple) apple->OnLoginComplete = [this] { OnAppleComplete(); };
}

void SocialLogin::GoogleLogin() {
    Wire();
    // A restore still waiting is dropped without its callback being called; left set, it would
    // make Complete treat this sign-in as the answer to the restore.
    restored = nullptr;
    if (googler) googler->OnSignIn();
}

void SocialLogin::FaceBookLogin() {
    Wire();
    restored = nullptr;
    if (fb) fb->Login();
}

void SocialLogin::AppleLogin() {
    Wire();
    restored = nullptr;
    if (apple) apple->Login();
}

void SocialLogin::Logout() {
    Wire();
    if (mailAddress.empty()) return;
    if (loginMethod == "google" && googler)
        googler->OnSignOut();
    else if (loginMethod == "fb" && fb)
        fb->SignOut();
}

void SocialLogin::RestoreSession(int32_t accountType, const std::string& accountKey, Restored done) {
    Wire();
    const std::string_view platform = accountType == 1   ? "google"
                                      : accountType == 2 ? "facebook"
                                      : accountType == 3 ? "applegamecenter"
                                                         : "";
    const std::string_view suffix = KeySuffix(platform);
    if (suffix.empty() || !accountKey.ends_with(suffix) || accountKey.size() == suffix.size()) {
        Logger::LogWarning("RestoreSession : no provider for account type " + std::to_string(accountType));
        if (done) done(false);
        return;
    }
    const std::string id = accountKey.substr(0, accountKey.size() - suffix.size());
    // Both are stored before the provider is called, since Complete judges its completion against
    // them.
    restoringKey = accountKey;
    restored = std::move(done);
    if (accountType == 1 && googler) {
        googler->OnSignInSilently(id);
    } else if (accountType == 2 && fb) {
        fb->LoginSilently(id);
    } else if (accountType == 3 && apple) {
        apple->LoginSilently(id);
    } else {
        Logger::LogWarning("RestoreSession : no provider component for account type " +
                           std::to_string(accountType));
        // The member is emptied before the call, so a restore started inside the callback is not
        // wiped out afterwards.
        if (auto ended = std::exchange(restored, nullptr)) ended(false);
    }
}

void SocialLogin::OnGoogleComplete() {
    Logger::Log("OnLogin Complete With Google " + googler->UserEmail());
    Complete("Google", googler->UserEmail(), googler->IdToken(), "google", "google");
}

void SocialLogin::OnFacebookComplete() {
    Logger::Log("OnLogin Complete With FB " + fb->UserEmail());
    // "facebook" selects the key suffix and goes to OnCompleteLogin, while "fb" is the method name
    // Logout compares with.
    Complete("Facebook", fb->UserEmail(), fb->IdToken(), "facebook", "fb");
}

void SocialLogin::OnAppleComplete() {
    Logger::Log("OnLogin Complete With AppleGameCenter " + apple->UserID());
    Complete("Apple", apple->UserID(), apple->IdToken(), "applegamecenter", "applegamecenter");
}

void SocialLogin::Complete(const std::string& providerLabel, const std::string& id, const std::string& token,
                           const std::string& platform, const std::string& method) {
    // A key of the suffix alone would be one account shared by everyone
    // whose provider withheld the e-mail.
    if (id.empty()) {
        Logger::LogWarning("The " + providerLabel + " sign-in gave no account id; nobody is signed in");
        if (auto done = std::move(restored)) done(false);
        return;
    }
    const std::string key = id + std::string(KeySuffix(platform));
    if (restored) {
        auto done = std::move(restored);
        // A moved-from std::function has no guaranteed state, so it is emptied explicitly;
        // otherwise the next new sign-in could pass for a restore.
        restored = nullptr;
        const bool same = key == restoringKey;
        if (!same) Logger::LogWarning("RestoreSession : the provider signed in another account");
        // The token of another account must not accompany the stored account's requests.
        if (same)
            if (auto* server = GetGameObject().GetComponent<UserAccountManager>()) server->SetIdToken(token);
        done(same);
        return;
    }
    mailAddress = key;
    if (auto* server = GetGameObject().GetComponent<UserAccountManager>()) server->SetIdToken(token);
    if (OnCompleteLogin) OnCompleteLogin(mailAddress, platform);
    loginMethod = method;
}

}  // namespace vestiqora
