// Where a UI object sits inside its parent's rect: anchors, pivot, position
// and size in canvas units, and the screen rect the last layout pass gave it.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class LayoutReader;

class RectTransform : public Cloneable<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // The rect inside parent (both in the same units), before local scale.
    UiRect RectIn(const UiRect& parent) const;
    // Its size inside a parent of that size.
    glm::vec2 SizeIn(glm::vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }
    // Makes its size along axis (0 x, 1 y) that, keeping the anchors.
    void SetSizeAlong(int axis, float size, glm::vec2 parentSize) {
        sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize[axis];
    }

    // Screen pixels, as of the last layout pass.
    const UiRect& ScreenRect() const { return screenRect; }
    void SetScreenRect(const UiRect& rect) { screenRect = rect; }
    // Screen pixels per unit of its anchored position (the canvas's scale
    // times the local scales above it), as of the last layout pass.
    glm::vec2 PixelsPerUnit() const { return pixelsPerUnit; }
    void SetPixelsPerUnit(glm::vec2 value) { pixelsPerUnit = value; }

    // The screen rect of any object under a canvas: its own rect transform's,
    // else (an object without one stretches over its parent) its nearest
    // ancestor's; empty outside any rect.
    static UiRect ScreenRectOf(const GameObject& object);

    // Layout fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta".
    void Read(LayoutReader& reader);

private:
    UiRect screenRect;
    glm::vec2 pixelsPerUnit{1.0f};
};

}  // namespace engine
