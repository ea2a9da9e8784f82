// Places the children in one row or column: spacing between them, their
// sizes taken from them (controlled) or left as they are, and the space left
// over shared out by their flexible sizes. Along the other axis each child
// fills the inner rect when it is flexible, else takes its preferred size.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class LayoutReader;

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : vertical(isVertical) {}

    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    // Counts every child as at least this flexible (weight 1).
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    LayoutSizes Sizes(int axis, float crossSize) const override;
    void Arrange(glm::vec2 size) override;

    // Layout fields: "padding", "spacing", "childAlignment", "childControlWidth",
    // "childControlHeight", "childForceExpandWidth", "childForceExpandHeight".
    void Read(LayoutReader& reader);

private:
    bool Along(int axis) const { return (axis == 1) == vertical; }
    LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
    void ArrangeAlong(int axis, float size);
    void ArrangeAcross(int axis, float size);

    bool vertical;
};

}  // namespace engine
