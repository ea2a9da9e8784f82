#include "app/core/ButtonToggleController.h"

#include "engine/scene/GameObject.h"

namespace vestiqora {

void ButtonToggleController::ShowThis() { GetGameObject().SetActive(true); }

void ButtonToggleController::HideThis() { GetGameObject().SetActive(false); }

}  // namespace vestiqora
