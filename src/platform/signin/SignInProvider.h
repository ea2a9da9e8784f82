// One sign-in service (Google, Facebook, Sign in with Apple, Game Center) as
// the app uses it. Answers come later and may come on any thread: the caller
// moves them to the main thread before handling them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SignInOutcome { SignedIn, Cancelled, Failed };

struct SignInAccount {
    std::string userId;
    std::string email;  // empty when the provider gives none
    std::string displayName;
    // The provider's signed ID token: sent to the game server, never logged.
    std::string idToken;
    std::vector<std::string> permissions;
    bool underage = false;
};

struct SignInAnswer {
    SignInOutcome outcome = SignInOutcome::Failed;
    // For Failed: the provider's status code and message.
    int status = 0;
    std::string message;
    SignInAccount account;  // for SignedIn
};

struct SignInRequest {
    // false: a silent sign-in of loginHint (an e-mail; Apple: the user id)
    // with no question to the user.
    bool interactive = true;
    std::string loginHint;
};

// A profile request's answer (Facebook's Graph API): the fields, or an error text.
struct ProfileAnswer {
    std::string error;
    std::map<std::string, std::string> fields;
};

class SignInProvider {
public:
    using Answer = std::function<void(SignInAnswer)>;
    using ProfileCallback = std::function<void(ProfileAnswer)>;

    virtual ~SignInProvider() = default;
    // "google", "facebook" or "apple".
    virtual std::string_view Name() const = 0;
    // Readies the service; done(initialised) runs later, on any thread.
    virtual void Init(std::function<void(bool initialised)> done) = 0;
    // Returns at once; answer runs later, on any thread.
    virtual void SignIn(SignInRequest request, Answer answer) = 0;
    virtual void SignOut() = 0;
    // The account of the last sign-in not signed out since; callable from any thread.
    virtual std::optional<SignInAccount> CurrentAccount() const = 0;
    // The signed-in user's fields for a profile path such as
    // "/me?fields=id,name,email"; answer runs later, on any thread.
    virtual void Profile(std::string path, ProfileCallback answer) = 0;
};

std::string_view SignInOutcomeName(SignInOutcome outcome);

}  // namespace platform
