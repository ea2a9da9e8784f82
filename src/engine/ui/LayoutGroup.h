// Base of the components that place their object's children: the padding
// inside the object's rect and where the children sit when they leave room.
// A group places a child by its rect transform, anchored at the top left,
// and skips inactive children, children without a rect transform and those
// whose layout element ignores the layout.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutSizes.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class LayoutReader;
class RectTransform;

class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What the group needs along axis (0 x, 1 y); crossSize is its object's
    // size along the other axis.
    virtual LayoutSizes Sizes(int axis, float crossSize) const = 0;
    // Places the children inside a rect of that size (canvas units).
    virtual void Arrange(glm::vec2 size) = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Padding on both sides of the axis, and before its first child (left, top).
    float PaddingAlong(int axis) const;
    float PaddingStart(int axis) const;
    // 0, 0.5 or 1: where childAlignment puts leftover space along the axis.
    float AlignmentAlong(int axis) const;
    // Where content of that size (padding excluded) starts in available space.
    float StartOffset(int axis, float required, float available) const;
    // Places the child from the top left: position and size along the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

    // Layout fields: "padding" [left, right, top, bottom], "childAlignment".
    void ReadGroupFields(LayoutReader& reader);
};

}  // namespace engine
