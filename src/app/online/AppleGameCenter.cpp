/*
 * Takes the user id from the provider's current account or from a sign-in answer, then calls
 * OnLoginComplete if one is set.
 */
#include "app/online/AppleGameCenter.h"

#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;

AppleGameCenter::AppleGameCenter(platform::SignInProvider& signIn, engine::MainThreadQueue& mainThread)
    : provider(signIn), inbox(mainThread, "Game Center") {}

void AppleGameCenter::AppleGameCenterLogin() {
    if (const auto local = provider.CurrentAccount()) {
        userID = local->userId;
        // The shortcut ends the login only when a callback is set; with none, the id is kept and a
        // sign-in request still goes out.
        if (OnLoginComplete) {
            OnLoginComplete();
            return;
        }
    }
    provider.SignIn({true, {}}, inbox.Expect<platform::SignInAnswer>(
                                    [this](platform::SignInAnswer answer) { OnAuthenticated(answer); }));
}

void AppleGameCenter::OnAuthenticated(const platform::SignInAnswer& answer) {
    if (answer.outcome != platform::SignInOutcome::SignedIn) {
        Logger::LogWarning("Authentication failed");
        return;
    }
    Logger::Log("Authentication successful");
    Logger::Log("Username: " + answer.account.displayName + "\nUser ID: " + answer.account.userId +
                "\nIsUnderage: " + (answer.account.underage ? "True" : "False"));
    // Stored before the callback runs, so the listener can already read it through UserID.
    userID = answer.account.userId;
    if (OnLoginComplete) OnLoginComplete();
}

}  // namespace vestiqora
