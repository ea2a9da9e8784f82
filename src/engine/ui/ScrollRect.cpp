#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::Drag(glm::vec2 pixels) {
    if (content) MoveContent(Allowed(pixels));
}

glm::vec2 ScrollRect::Allowed(glm::vec2 wanted) const {
    const UiRect view = RectTransform::ScreenRectOf(GetGameObject());
    const UiRect area = content->ScreenRect();
    glm::vec2 allowed(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        // Moving by less than toEnd leaves a gap at the right or top end,
        // by more than toStart one at the left or bottom end.
        const float toEnd = view.max[axis] - area.max[axis];
        const float toStart = view.min[axis] - area.min[axis];
        if (area.Size()[axis] >= view.Size()[axis])
            allowed[axis] = std::clamp(wanted[axis], toEnd, toStart);
        else
            allowed[axis] = axis == 0 ? toStart : toEnd;
    }
    return allowed;
}

void ScrollRect::MoveContent(glm::vec2 pixels) {
    if (pixels == glm::vec2(0.0f)) return;
    content->anchoredPosition += pixels / content->PixelsPerUnit();
    // Later drags of the same frame measure from where it is now.
    const UiRect area = content->ScreenRect();
    content->SetScreenRect({area.min + pixels, area.max + pixels});
}

void ScrollRect::LateUpdate() {
    if (!content || content->ScreenRect().Empty()) return;
    const float dt = GetHost().GetTime().unscaledDeltaTime;
    const float share = elasticity > 0.0f ? std::min(1.0f, dt / elasticity) : 1.0f;
    MoveContent(Allowed(glm::vec2(0.0f)) * share);
}

void ScrollRect::Read(LayoutReader& reader) {
    reader.Ref("content", content);
    reader.Read("horizontal", horizontal);
    reader.Read("vertical", vertical);
    reader.Read("elasticity", elasticity);
}

}  // namespace engine
