// The Google sign-in provider component: sets the sign-in configuration,
// starts interactive, silent and game sign-ins and takes the account's
// e-mail and ID token from the answer, on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/online/ProviderInbox.h"
#include "engine/scene/Component.h"
#include "platform/signin/SignInProvider.h"

namespace vestiqora {

class GoogleLogin : public engine::Component {
public:
    // What the sign-in asks of Google.
    struct Configuration {
        std::string webClientId;
        bool requestIdToken = true;
        bool requestEmail = false;
        bool useGameSignIn = false;
    };

    GoogleLogin(platform::SignInProvider& provider, engine::MainThreadQueue& mainThread,
                std::string webClientId);

    void OnSignIn();
    void OnSignInSilently(std::string loginHint = {});
    void OnGamesSignIn();
    void OnSignOut();
    void OnDisconnect();

    const std::string& UserEmail() const { return gmail; }
    const std::string& IdToken() const { return idToken; }
    const Configuration& CurrentConfiguration() const { return active; }

    std::function<void()> OnLoginComplete;

    std::string webClientId;
    Configuration configuration;

private:
    void Start(platform::SignInRequest request);
    void OnAuthenticationFinished(const platform::SignInAnswer& answer);

    platform::SignInProvider& provider;
    ProviderInbox inbox;
    Configuration active;
    std::string gmail;
    std::string idToken;
};

}  // namespace vestiqora
