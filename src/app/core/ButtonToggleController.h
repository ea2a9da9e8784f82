// Shows or hides its own object; wired to buttons in the layout.
#pragma once

#include "engine/scene/Component.h"

namespace vestiqora {

class ButtonToggleController : public engine::Cloneable<ButtonToggleController> {
public:
    void ShowThis();
    void HideThis();
    // "ShowThis" and "HideThis".
    bool Invoke(std::string_view method, const engine::UiArgument& argument) override;
};

}  // namespace vestiqora
