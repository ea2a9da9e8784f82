// The system popup (id 7), switched to from the dressing screen: the music
// and sound-effect switches kept in the account, the contact mail, the
// store page and the way back to the title.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::SystemPopup final : public GameContext::Screen {
public:
    explicit SystemPopup(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

private:
    void ShowSwitches();
    void FlipMusic();
    void FlipEffects();
    void OpenStorePage();
};

}  // namespace vestiqora
