#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace engine {

UiRect RectTransform::RectIn(const UiRect& parent) const {
    const glm::vec2 size = parent.Size();
    // The anchored position places the pivot relative to the anchors'
    // reference point; whatever the size adds beyond the anchors is split
    // by the pivot.
    const glm::vec2 offsetMin = anchoredPosition - sizeDelta * pivot;
    const glm::vec2 offsetMax = anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
    return {parent.min + anchorMin * size + offsetMin, parent.min + anchorMax * size + offsetMax};
}

UiRect RectTransform::ScreenRectOf(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent())
        if (const auto* rect = at->GetComponent<RectTransform>()) return rect->ScreenRect();
    return {};
}

void RectTransform::Read(LayoutReader& reader) {
    reader.Read("anchorMin", anchorMin);
    reader.Read("anchorMax", anchorMax);
    reader.Read("pivot", pivot);
    reader.Read("anchoredPosition", anchoredPosition);
    reader.Read("sizeDelta", sizeDelta);
}

}  // namespace engine
