// The Sign in with Apple provider component: starts the sign-in and keeps
// the user id and the identity token of its answer, handled on the main
// thread. The token is never logged.
#pragma once

#include <functional>
#include <string>

#include "app/online/ProviderInbox.h"
#include "engine/scene/Component.h"
#include "platform/signin/SignInProvider.h"

namespace vestiqora {

class AppleLogin : public engine::Component {
public:
    AppleLogin(platform::SignInProvider& provider, engine::MainThreadQueue& mainThread);

    void Login();
    // A silent sign-in of a user id signed in before (the next run's token).
    void LoginSilently(std::string userId);
    void OnSignOut() {}

    const std::string& UserID() const { return userID; }
    const std::string& IdToken() const { return idToken; }

    std::function<void()> OnLoginComplete;

private:
    void OnAnswer(const platform::SignInAnswer& answer);

    platform::SignInProvider& provider;
    ProviderInbox inbox;
    std::string userID;
    std::string idToken;
};

}  // namespace vestiqora
