// Asks the user which account to sign in with: the desktop's stand-in for a
// provider's own sign-in screen. Main thread only; answers on it.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct ChooserAnswer {
    enum class Kind { Account, Cancel, Fail };
    Kind kind = Kind::Cancel;
    std::string email;  // for Account
};

class AccountChooser {
public:
    using Callback = std::function<void(ChooserAnswer)>;
    virtual ~AccountChooser() = default;
    // provider: "google", "facebook" or "apple". A question asked while
    // another is open replaces it; the replaced one is answered Cancel.
    virtual void Choose(std::string provider, Callback answer) = 0;
};

}  // namespace platform
