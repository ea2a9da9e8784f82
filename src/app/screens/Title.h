// The title screen (id 0): the first screen of every run. Its first entry
// loads the style database and the account.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::Title final : public GameContext::Screen {
public:
    explicit Title(GameContext& context);

    void Enter() override;

    bool isExit = false;
};

}  // namespace vestiqora
