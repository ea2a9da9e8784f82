// The message popup (id 12), the one screen pushed over another: a text with
// an OK button, a No button, both or neither. It is popped after its
// answer's callback, so a callback never needs to close it.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::NotifyPopup final : public GameContext::Screen {
public:
    explicit NotifyPopup(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

    PopupCallback OkCallback;
    PopupCallback NoCallback;

private:
    void Answer(const PopupCallback& callback);
};

}  // namespace vestiqora
