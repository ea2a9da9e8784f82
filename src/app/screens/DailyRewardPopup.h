// The daily-reward popup (id 6), opened from the dressing screen: shows the
// panel that explains the daily share reward; its content is the layout's.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::DailyRewardPopup final : public GameContext::Screen {
public:
    explicit DailyRewardPopup(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;
};

}  // namespace vestiqora
