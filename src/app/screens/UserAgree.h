// The user agreement (id 2), the first run's first question: accepting goes
// on to the sign-in screen, refusing back to the title; either answer is
// kept in the account. The terms open over it.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::UserAgree final : public GameContext::Screen {
public:
    static constexpr int32_t kAgreementText = 24;

    explicit UserAgree(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

    engine::Handle<engine::GameObject> agreePanel;
    engine::Handle<engine::GameObject> termsPanel;

private:
    void Answer(bool agreed);
};

}  // namespace vestiqora
