// The sign-in screen (id 1): hands the user's choice of provider to the
// sign-in front end and returns to the title at once. The sign-in completes
// later in OnCompleteLogin, which registers a new account key and asks the
// server for the account's record and date.
#pragma once

#include <string>

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::Login final : public GameContext::Screen {
public:
    static constexpr int32_t kNotifyText = 48;
    // LoginAccountType values.
    static constexpr int32_t kGoogleAccount = 1;
    static constexpr int32_t kFacebookAccount = 2;
    static constexpr int32_t kAppleAccount = 3;

    explicit Login(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

    void OnCompleteLogin(const std::string& emailID, const std::string& platform);
    void RegistNewUser(const std::string& emailID, const std::string& platform);

    engine::Handle<engine::GameObject> LoginPopupPanel;

private:
    void LeaveForTitle();
};

}  // namespace vestiqora
