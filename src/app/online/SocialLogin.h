// The sign-in front end: starts a Google, Facebook or Apple sign-in on the
// provider components of its object, forms the account key of a completed
// one (e-mail or user id with ".g", ".fb" or ".app"), hands the provider's
// ID token to the server component and reports the key to OnCompleteLogin.
// At start-up it signs a stored account in again silently, for the token.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace vestiqora {

class AppleLogin;
class FacebookManager;
class GoogleLogin;

class SocialLogin : public engine::Component {
public:
    using CompleteLogin = std::function<void(const std::string& accountKey, const std::string& platform)>;
    using Restored = std::function<void(bool signedIn)>;

    SocialLogin();
    ~SocialLogin() override;

    // The SocialLogin created last and not yet destroyed; nullptr when none.
    static SocialLogin* Instance() { return s_instance; }

    void GoogleLogin();
    void FaceBookLogin();
    void AppleLogin();
    void Logout();
    // Signs the account of accountKey (of account type 1 Google, 2 Facebook,
    // 3 Apple) in again without asking the user; done(true) once its token
    // is with the server component, done(false) when that cannot be.
    void RestoreSession(int32_t accountType, const std::string& accountKey, Restored done);

    const std::string& EMail() const { return mailAddress; }
    const std::string& LoginMethod() const { return loginMethod; }

    // The key suffix of a provider name ("google", "facebook",
    // "applegamecenter"); empty for any other name.
    static std::string_view KeySuffix(std::string_view platform);

    CompleteLogin OnCompleteLogin;

protected:
    void Start() override;

private:
    void Wire();
    void OnGoogleComplete();
    void OnFacebookComplete();
    void OnAppleComplete();
    // The shared end of a completion: a restored session or a new sign-in.
    void Complete(const std::string& providerLabel, const std::string& id, const std::string& token,
                  const std::string& platform, const std::string& method);

    static SocialLogin* s_instance;
    vestiqora::GoogleLogin* googler = nullptr;
    FacebookManager* fb = nullptr;
    vestiqora::AppleLogin* apple = nullptr;
    std::string loginMethod;
    std::string mailAddress;
    // The key a silent sign-in must come back with, and whom to tell.
    std::string restoringKey;
    Restored restored;
};

}  // namespace vestiqora
