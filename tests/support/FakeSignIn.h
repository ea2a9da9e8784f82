// Sign-in services whose provider answers the test chooses: every request is
// recorded, and each answer is given from a thread of its own, as the real
// services may answer, so the app has to move it to the main thread.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/signin/SignInProvider.h"
#include "platform/signin/SignInServices.h"

namespace testsupport {

// Records sign-in requests and holds them until the test answers one by its index, while start-up
// and profile requests are answered at once. Callbacks run on a new thread that is joined before
// the call returns, so the app sees a foreign thread but the test needs no waiting. A signed-in
// answer sets the current account, which profile requests depend on and signing out clears.
class FakeSignInProvider final : public platform::SignInProvider {
public:
    explicit FakeSignInProvider(std::string providerName) : name(std::move(providerName)) {}

    struct Asked {
        platform::SignInRequest request;
        Answer answer;
    };

    std::string_view Name() const override { return name; }
    void Init(std::function<void(bool)> done) override {
        // The flag is copied at the call, so a test sets initialises before the app starts the
        // provider.
        OnThread([done = std::move(done), ok = initialises] { done(ok); });
    }
    void SignIn(platform::SignInRequest request, Answer answer) override {
        // No answer is given here; the request's position in asked, from 0, is the index that
        // Answer takes.
        asked.push_back({std::move(request), std::move(answer)});
    }
    void SignOut() override {
        ++signOuts;
        std::lock_guard lock(mutex);
        current.reset();
    }
    std::optional<platform::SignInAccount> CurrentAccount() const override {
        std::lock_guard lock(mutex);
        return current;
    }
    void Profile(std::string path, ProfileCallback answer) override {
        profilePaths.push_back(path);
        OnThread([this, answer = std::move(answer)] {
            std::lock_guard lock(mutex);
            // The checks run in order: without an account the profile and profileError are
            // ignored, and a non-empty profileError wins over the profile.
            if (!current) return answer({"No user is signed in", {}});
            answer(profileError.empty() ? platform::ProfileAnswer{{}, profile}
                                        : platform::ProfileAnswer{profileError, {}});
        });
    }

    // Answers the index-th sign-in from another thread.
    void Answer(std::size_t index, platform::SignInAnswer answer) {
        // Thrown on the test's own thread, before the account changes or a callback runs.
        if (index >= asked.size()) throw std::logic_error("no such sign-in");
        if (answer.outcome == platform::SignInOutcome::SignedIn) {
            std::lock_guard lock(mutex);
            // Stored before the callback runs, so CurrentAccount already gives the new account
            // inside it. Other outcomes leave the account as it was.
            current = answer.account;
        }
        // The callback is copied, so a sign-in started from inside it can grow asked without
        // disturbing the running one.
        OnThread([callback = asked[index].answer, answer = std::move(answer)] { callback(answer); });
    }
    // A signed-in answer for an account whose id is derived from email.
    void SignedIn(std::size_t index, const std::string& email, const std::string& token) {
        platform::SignInAnswer answer;
        answer.outcome = platform::SignInOutcome::SignedIn;
        answer.account = {"id-" + email, email, "Mia", token, {"public_profile", "email"}, false};
        Answer(index, std::move(answer));
    }

    std::vector<Asked> asked;
    std::vector<std::string> profilePaths;
    std::map<std::string, std::string> profile;
    std::string profileError;
    bool initialises = true;
    int signOuts = 0;

private:
    // Joining makes the call block until the work ends, so work that waits for the calling thread
    // would hang.
    static void OnThread(std::function<void()> work) { std::thread(std::move(work)).join(); }

    std::string name;
    // Guards current; mutable because CurrentAccount is const and still has to lock.
    mutable std::mutex mutex;
    std::optional<platform::SignInAccount> current;
};

class FakeAttribution final : public platform::AttributionService {
public:
    void SetDeveloperKey(std::string key) override { developerKey = std::move(key); }
    void SetAppId(std::string id) override { appId = std::move(id); }
    void Init(std::string key, std::string object) override {
        initKey = std::move(key);
        callbackObject = std::move(object);
    }
    std::string developerKey, appId, initKey, callbackObject;
};

struct FakeSignIn {
    FakeSignInProvider google{"google"};
    FakeSignInProvider facebook{"facebook"};
    FakeSignInProvider apple{"apple"};
    // Reports the same name as apple, so a test tells the two apart by member, not by Name().
    FakeSignInProvider gameCenter{"apple"};
    FakeAttribution attribution;
    platform::SignInServices services{google,      facebook,
                                      apple,       gameCenter,
                                      attribution, "web-client.apps.example",
                                      "dev-key",   "com.example.styling"};
};

}  // namespace testsupport
