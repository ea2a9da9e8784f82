#include "engine/ui/UiLayout.h"

#include "engine/runtime/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiLayout::Run(const Host& host, glm::vec2 screenSize) {
    for (auto* canvas : host.FindComponents<Canvas>()) Run(*canvas, screenSize);
}

void UiLayout::Run(Canvas& canvas, glm::vec2 screenSize) {
    const float scale = canvas.ScaleFor(screenSize);
    canvas.SetLayout(scale, {glm::vec2(0.0f), screenSize});
    const UiRect root{glm::vec2(0.0f), screenSize / scale};
    GameObject& object = canvas.GetGameObject();
    if (auto* rect = object.GetComponent<RectTransform>()) rect->SetScreenRect({root.min * scale, root.max * scale});
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Place(*object.Child(i), root, scale);
}

void UiLayout::Place(GameObject& object, const UiRect& parent, float scale) {
    UiRect own = parent;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        own = rect->RectIn(parent);
        // The local scale shrinks or grows the rect about its pivot.
        const glm::vec2 pivot = own.min + own.Size() * rect->pivot;
        const glm::vec2 factor(object.GetTransform().LocalScale());
        own = {pivot + (own.min - pivot) * factor, pivot + (own.max - pivot) * factor};
        rect->SetScreenRect({own.min * scale, own.max * scale});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Place(*object.Child(i), own, scale);
}

}  // namespace engine
