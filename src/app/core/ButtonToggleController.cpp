/*
 * Switches the component's own object on or off, directly or through Invoke, which ignores its
 * argument and returns false for an unknown name.
 */
#include "app/core/ButtonToggleController.h"

#include "engine/scene/GameObject.h"

namespace vestiqora {

void ButtonToggleController::ShowThis() { GetGameObject().SetActive(true); }

void ButtonToggleController::HideThis() { GetGameObject().SetActive(false); }

bool ButtonToggleController::Invoke(std::string_view method, const engine::UiArgument&) {
    if (method == "ShowThis")
        ShowThis();
    else if (method == "HideThis")
        HideThis();
    else
        return false;
    return true;
}

}  // namespace vestiqora
