// The Game Center provider component: takes the local player's id once
// authenticated. No flow of the app starts it; a button may.
#pragma once

#include <functional>
#include <string>

#include "app/online/ProviderInbox.h"
#include "engine/scene/Component.h"
#include "platform/signin/SignInProvider.h"

namespace vestiqora {

class AppleGameCenter : public engine::Component {
public:
    AppleGameCenter(platform::SignInProvider& provider, engine::MainThreadQueue& mainThread);

    void AppleGameCenterLogin();
    void OnSignOut() {}

    const std::string& UserID() const { return userID; }

    std::function<void()> OnLoginComplete;

private:
    void OnAuthenticated(const platform::SignInAnswer& answer);

    platform::SignInProvider& provider;
    ProviderInbox inbox;
    std::string userID;
};

}  // namespace vestiqora
