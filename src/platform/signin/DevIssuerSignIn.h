// The desktop's sign-in provider: asks the user for an e-mail (through the
// account chooser), then, on its own worker thread, asks the game server's
// development issuer for a signed ID token for that e-mail and provider, and
// answers from that thread with the e-mail, a stable user id and the token.
// A real provider is the same calls against its own issuer: configuration.
//
// Destroying the provider stops its worker; requests not answered by then
// are dropped, never answered.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/signin/AccountChooser.h"
#include "platform/signin/SignInProvider.h"

namespace platform {

class DevIssuerSignIn final : public SignInProvider {
public:
    // How every sign-in of this provider ends besides the issuer's answer.
    enum class Failure { None, Error, Cancel };

    struct Options {
        // The issuer's token endpoint, e.g. http://127.0.0.1:7070/dev/token.
        std::string tokenUri;
        // How long the provider "thinks" before it answers.
        std::chrono::milliseconds delay{0};
        Failure failure = Failure::None;
        std::chrono::milliseconds timeout{10000};
    };

    // Status codes of failed answers.
    static constexpr int kStatusSignInRequired = 4;
    static constexpr int kStatusNetworkError = 7;
    static constexpr int kStatusInternalError = 8;

    // provider: "google", "facebook" or "apple".
    DevIssuerSignIn(std::string provider, AccountChooser& chooser, Options options);
    ~DevIssuerSignIn() override;
    DevIssuerSignIn(const DevIssuerSignIn&) = delete;
    DevIssuerSignIn& operator=(const DevIssuerSignIn&) = delete;

    std::string_view Name() const override { return provider; }
    // Initialised when the issuer's address is one requests may go to.
    void Init(std::function<void(bool initialised)> done) override;
    void SignIn(SignInRequest request, Answer answer) override;
    void SignOut() override;
    std::optional<SignInAccount> CurrentAccount() const override;
    void Profile(std::string path, ProfileCallback answer) override;

    // "none", "error" or "cancel"; nullopt for anything else.
    static std::optional<Failure> ParseFailure(std::string_view text);
    // The user id an e-mail always gets here (Apple's ids look alike: digits, a dot, hex).
    static std::string StableUserId(std::string_view email);

private:
    bool UsableIssuer() const;
    // Runs on the worker: the token for email (or Apple's user id).
    SignInAnswer RequestToken(const std::string& email, const std::string& userId) const;
    // Keeps a signed-in account as the current one.
    SignInAnswer Remember(SignInAnswer answer);
    void Submit(std::function<void()> job);
    void Run();

    std::string provider;
    AccountChooser& chooser;
    Options options;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::optional<SignInAccount> current;
    std::thread worker;
};

}  // namespace platform
