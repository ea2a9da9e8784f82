/*
 * Both logins differ only in their request; their answers meet in OnAnswer, which stores the id
 * and token before calling OnLoginComplete.
 */
#include "app/online/AppleLogin.h"

#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;

AppleLogin::AppleLogin(platform::SignInProvider& signIn, engine::MainThreadQueue& mainThread)
    : provider(signIn), inbox(mainThread, "Apple") {}

void AppleLogin::Login() {
    provider.SignIn({true, {}}, inbox.Expect<platform::SignInAnswer>(
                                    [this](platform::SignInAnswer answer) { OnAnswer(answer); }));
}

void AppleLogin::LoginSilently(std::string userId) {
    // The false flag marks the request as silent, and the user id tells the provider which account
    // is meant.
    provider.SignIn(
        {false, std::move(userId)},
        inbox.Expect<platform::SignInAnswer>([this](platform::SignInAnswer answer) { OnAnswer(answer); }));
}

void AppleLogin::OnAnswer(const platform::SignInAnswer& answer) {
    // Any other outcome leaves the values of an earlier login in place and does not call
    // OnLoginComplete.
    if (answer.outcome != platform::SignInOutcome::SignedIn) {
        Logger::LogWarning("Errors occurred: " +
                           (answer.message.empty() ? std::string(platform::SignInOutcomeName(answer.outcome))
                                                   : answer.message));
        return;
    }
    userID = answer.account.userId;
    idToken = answer.account.idToken;
    Logger::Log(answer.account.displayName);
    Logger::Log(answer.account.email);
    Logger::Log(userID);
    if (OnLoginComplete) OnLoginComplete();
}

}  // namespace vestiqora
