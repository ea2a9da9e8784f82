// The loading step (id 4) between the title and the dressing screen: it
// reloads the outfit, hands over to the dressing screen on the next frame
// and starts loading the room scene as it goes.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::Loading final : public GameContext::Screen {
public:
    explicit Loading(GameContext& context);

    void Enter() override;
    void Execute() override;
    void Exit() override;
};

}  // namespace vestiqora
