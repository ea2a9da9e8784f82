/*
 * Gives layout groups their shared arithmetic. LayoutChildren picks the children that take part,
 * in child order; StartOffset turns padding and alignment into the place where content begins, and
 * SetChildAlongAxis writes a position into a child's rect transform. The placing helpers work on
 * one axis at a time, 0 for x and 1 for y.
 */
#include "engine/ui/LayoutGroup.h"

#include <array>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = *object.Child(i);
        if (!child.ActiveSelf()) continue;
        const auto* element = child.GetComponent<LayoutElement>();
        // A disabled layout element has no say: its child is placed even with ignoreLayout set.
        if (element && element->Enabled() && element->ignoreLayout) continue;
        if (auto* rect = child.GetComponent<RectTransform>()) out.push_back(rect);
    }
    return out;
}

float LayoutGroup::PaddingAlong(int axis) const {
    return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

float LayoutGroup::PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }

float LayoutGroup::AlignmentAlong(int axis) const {
    // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so x
    // gives 5 % 3 = 2, then 1.0, and y gives 5 / 3 = 1, then 0.5.
    const int anchor = static_cast<int>(childAlignment);
    return static_cast<float>(axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required, float available) const {
    // With 100 available, 60 required and padding of 10 on both sides the surplus is 20, so
    // centred content starts at 10 + 10 = 20. Content too large makes the surplus negative, and
    // any alignment but the first then starts before the padding.
    const float surplus = available - (required + PaddingAlong(axis));
    return PaddingStart(axis) + surplus * AlignmentAlong(axis);
}

// Positions count from the top left, y down, while rects are y up: the top
// edge sits at -position.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    // Both anchors meet in one point, so sizeDelta is the child's whole size whatever the parent
    // measures.
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    child.anchoredPosition[axis] =
        axis == 0 ? position + size * child.pivot.x : -position - size * (1.0f - child.pivot.y);
}

void LayoutGroup::ReadGroupFields(LayoutReader& reader) {
    std::array<float, 4> sides{padding.left, padding.right, padding.top, padding.bottom};
    reader.Read("padding", sides);
    padding = {sides[0], sides[1], sides[2], sides[3]};
    std::string anchorName;
    reader.Read("childAlignment", anchorName);
    if (anchorName.empty()) return;
    if (auto anchor = ParseTextAnchor(anchorName))
        childAlignment = *anchor;
    else
        reader.Error("childAlignment: no such alignment \"" + anchorName + "\"");
}

}  // namespace engine
