// The dressing screen (id 5): the room with the category panel and the item
// list. Its operations on the lists and the outfit are the context's
// (GameContextDressing.cpp); the screen routes its buttons and keeps the
// item panel's open state across visits to the other screens.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::Play final : public GameContext::Screen {
public:
    static constexpr int32_t kRemoveAllQuestion = 37;

    explicit Play(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

    bool itemPanelState = true;

private:
    void AskRemoveAll();
};

}  // namespace vestiqora
