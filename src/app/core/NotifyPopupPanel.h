// The message popup's panel: the message text and the OK and No buttons,
// which the popup shows exactly when it has the matching answer.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LayoutReader;
}  // namespace engine

namespace vestiqora {

class NotifyPopupPanel : public engine::Component {
public:
    using Ref = engine::Handle<engine::GameObject>;

    void SetState(std::string message, bool requireNoButton, bool requireYesButton);
    void UpdateText(std::string message);

    // Layout fields: "TextMessage", "OKButton", "NoButton" (paths).
    void Read(engine::LayoutReader& reader);

    Ref TextMessage, OKButton, NoButton;
};

}  // namespace vestiqora
