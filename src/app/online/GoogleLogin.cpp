/*
 * Each sign-in copies configuration into active, adjusts the copy and sends its request through
 * Start. Whichever kind was asked for, the answer arrives in OnAuthenticationFinished, which
 * stores the e-mail and token and then calls OnLoginComplete. The public configuration itself is
 * left unchanged by all of them.
 */
#include "app/online/GoogleLogin.h"

#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;

GoogleLogin::GoogleLogin(platform::SignInProvider& signIn, engine::MainThreadQueue& mainThread,
                         std::string clientId)
    : webClientId(std::move(clientId)), provider(signIn), inbox(mainThread, "Google") {
    // Reads the member because clientId has already been moved from. The two flags not listed keep
    // their default of false.
    configuration = Configuration{webClientId, true};
}

void GoogleLogin::OnSignIn() {
    active = configuration;
    active.useGameSignIn = false;
    active.requestIdToken = true;
    active.requestEmail = true;
    Logger::Log("Calling SignIn");
    Start({true, {}});
}

void GoogleLogin::OnSignInSilently(std::string loginHint) {
    // A fresh copy drops what the last sign-in set: after OnSignIn, requestEmail returns to the
    // configuration's value.
    active = configuration;
    active.useGameSignIn = false;
    active.requestIdToken = true;
    Logger::Log("Calling SignIn Silently");
    Start({false, std::move(loginHint)});
}

void GoogleLogin::OnGamesSignIn() {
    active = configuration;
    active.useGameSignIn = true;
    active.requestIdToken = false;
    Logger::Log("Calling Games SignIn");
    Start({true, {}});
}

void GoogleLogin::OnSignOut() {
    Logger::Log("Calling SignOut");
    inbox.Forget();
    provider.SignOut();
}

void GoogleLogin::OnDisconnect() {
    Logger::Log("Calling Disconnect");
    // Same calls as OnSignOut, in the same order; only the log line differs. Neither clears the
    // stored e-mail or token.
    inbox.Forget();
    provider.SignOut();
}

void GoogleLogin::Start(platform::SignInRequest request) {
    provider.SignIn(std::move(request),
                    inbox.Expect<platform::SignInAnswer>(
                        [this](platform::SignInAnswer answer) { OnAuthenticationFinished(answer); }));
}

void GoogleLogin::OnAuthenticationFinished(const platform::SignInAnswer& answer) {
    switch (answer.outcome) {
        case platform::SignInOutcome::Failed:
            // A status of 0 means the failure came without an error number, so only the message is
            // logged.
            if (answer.status != 0)
                Logger::LogWarning("Got Error: " + std::to_string(answer.status) + " " + answer.message);
            else
                Logger::LogWarning("Got Unexpected Exception?!?" + answer.message);
            return;
        case platform::SignInOutcome::Cancelled:
            Logger::LogWarning("Canceled");
            return;
        case platform::SignInOutcome::SignedIn:
            break;
    }
    Logger::Log("Welcome: " + answer.account.email + "!");
    // Replaced by every successful answer, game sign-ins included, and set before the callback so
    // that it can read both.
    gmail = answer.account.email;
    idToken = answer.account.idToken;
    if (OnLoginComplete)
        OnLoginComplete();
    else
        Logger::LogWarning("OnLogin Complete is null");
}

}  // namespace vestiqora
