/*
 * A login runs as a chain of answers: SignIn leads to AuthCallback, which requests the profile,
 * and GraphCallback completes it. The token waits in pendingToken until the profile is accepted,
 * so IdToken changes only when a login reaches its end. Separate inboxes let SignOut forget the
 * sign-in and profile requests without touching the SDK start.
 */
#include "app/online/FacebookManager.h"

#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;

FacebookManager::FacebookManager(platform::SignInProvider& signIn, engine::MainThreadQueue& mainThread)
    : provider(signIn),
      initInbox(mainThread, "Facebook SDK"),
      inbox(mainThread, "Facebook"),
      graphInbox(mainThread, "Facebook Graph") {}

void FacebookManager::Awake() {
    provider.Init(initInbox.Expect<bool>([this](bool isInitialised) { InitCallback(isInitialised); }));
}

void FacebookManager::InitCallback(bool isInitialised) {
    initialised = isInitialised;
    if (initialised)
        Logger::Log("Facebook app activated");
    else
        Logger::LogWarning("Failed to Initialize the Facebook SDK");
}

void FacebookManager::Login() {
    provider.SignIn({true, {}}, inbox.Expect<platform::SignInAnswer>(
                                    [this](platform::SignInAnswer answer) { AuthCallback(answer); }));
}

void FacebookManager::LoginSilently(std::string hint) {
    provider.SignIn({false, std::move(hint)},
                    inbox.Expect<platform::SignInAnswer>(
                        [this](platform::SignInAnswer answer) { AuthCallback(answer); }));
}

void FacebookManager::SignOut() {
    // Both inboxes forget before the provider signs out. The stored e-mail and token are not
    // cleared, so their getters keep returning the last login's values.
    inbox.Forget();
    graphInbox.Forget();
    provider.SignOut();
}

void FacebookManager::AuthCallback(const platform::SignInAnswer& answer) {
    if (answer.outcome != platform::SignInOutcome::SignedIn) {
        if (answer.outcome == platform::SignInOutcome::Failed)
            Logger::LogWarning("Facebook login failed: " + answer.message);
        Logger::LogWarning("User cancelled login");
        return;
    }
    Logger::Log(answer.account.userId);
    for (const auto& permission : answer.account.permissions) Logger::Log(permission);
    pendingToken = answer.account.idToken;
    provider.Profile(kProfilePath, graphInbox.Expect<platform::ProfileAnswer>(
                                       [this](platform::ProfileAnswer profile) { GraphCallback(profile); }));
}

void FacebookManager::GraphCallback(const platform::ProfileAnswer& answer) {
    if (!answer.error.empty()) {
        Logger::LogWarning(answer.error);
        return;
    }
    // All three fields have to be present, though only the e-mail is kept. The check is for
    // presence, so an empty value passes.
    for (const char* field : {"id", "name", "email"}) {
        const auto it = answer.fields.find(field);
        if (it == answer.fields.end()) {
            Logger::LogWarning(std::string("The Graph answer has no ") + field +
                               "; the login is not complete");
            return;
        }
        Logger::Log(it->second);
    }
    // The loop has already found this key, so at() cannot throw here. E-mail and token are set
    // together, before the callback that may read them.
    email = answer.fields.at("email");
    idToken = pendingToken;
    if (OnLoginComplete) OnLoginComplete();
}

}  // namespace vestiqora
