// The Facebook login provider component: readies the SDK, logs in with the
// read permissions "public_profile" and "email", then asks the Graph API
// for the user's id, name and e-mail; every answer is handled on the main
// thread.
#pragma once

#include <functional>
#include <string>

#include "app/online/ProviderInbox.h"
#include "engine/scene/Component.h"
#include "platform/signin/SignInProvider.h"

namespace vestiqora {

class FacebookManager : public engine::Component {
public:
    static constexpr const char* kProfilePath = "/me?fields=id,name,email";

    FacebookManager(platform::SignInProvider& provider, engine::MainThreadQueue& mainThread);

    void Login();
    // The login of an e-mail logged in before, without asking (the next run's token).
    void LoginSilently(std::string email);
    void SignOut();

    bool IsInitialized() const { return initialised; }
    const std::string& UserEmail() const { return email; }
    const std::string& IdToken() const { return idToken; }

    std::function<void()> OnLoginComplete;

protected:
    void Awake() override;

private:
    void InitCallback(bool isInitialised);
    void AuthCallback(const platform::SignInAnswer& answer);
    void GraphCallback(const platform::ProfileAnswer& answer);

    platform::SignInProvider& provider;
    ProviderInbox initInbox;
    ProviderInbox inbox;
    ProviderInbox graphInbox;
    bool initialised = false;
    std::string email;
    std::string idToken;
    std::string pendingToken;
};

}  // namespace vestiqora
