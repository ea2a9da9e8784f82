// Null-safe steps on the scene references the screens switch: a reference
// the layout left out makes the step do nothing.
#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vestiqora {

inline void ShowObject(engine::GameObject* object, bool isShow) {
    if (object) object->SetActive(isShow);
}

inline bool IsShown(const engine::GameObject* object) { return object && object->ActiveSelf(); }

inline void SetObjectText(engine::GameObject* object, std::string text) {
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr)
        label->SetText(std::move(text));
}

inline void SetObjectColor(engine::GameObject* object, const glm::vec4& color) {
    if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) image->SetColor(color);
}

}  // namespace vestiqora
