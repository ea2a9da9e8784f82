// The cloud-save choice (id 3): after a confirmation, sends this device's
// account copy to the server or loads the server's copy; the outcome comes
// later as a notice from the account component.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class UserAccountManager;

class GameContext::SaveDataScene final : public GameContext::Screen {
public:
    static constexpr int32_t kConfirmSend = 54;
    static constexpr int32_t kConfirmReceive = 55;

    explicit SaveDataScene(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

private:
    void Confirm(int32_t question, void (UserAccountManager::*action)());
};

}  // namespace vestiqora
