/*
 * Lays children out on one axis by sharing space among them, and on the other by fitting each on
 * its own. ChildSizes is the common source: Sizes adds its figures up into the group's needs, and
 * both arranging methods read them again to place the children. ArrangeAlong must see the same
 * totals that Sizes reports, since it derives each child's share from them.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// value kept between low and high, low winning when they cross.
float Clamp(float value, float low, float high) { return value < low ? low : std::min(value, high); }

}  // namespace

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled counts with its present size as both minimum and
    // preferred, and with no flexibility unless expansion is forced.
    LayoutSizes sizes{child.sizeDelta[axis], child.sizeDelta[axis], 0.0f};
    if (control) sizes = LayoutSizes::Of(child.GetGameObject(), axis, child.sizeDelta[1 - axis]);
    if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Sizes(int axis, float /*crossSize*/) const {
    const float pad = PaddingAlong(axis);
    LayoutSizes total{pad, pad, 0.0f};
    const auto children = LayoutChildren();
    for (const auto* child : children) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        // Children of 50 and 70 with spacing 10 and total padding 20 need 150 along the axis (20 +
        // 50 + 10 + 70), but 90 across it (20 + 70).
        if (Along(axis)) {
            total.min += sizes.min + spacing;
            total.preferred += sizes.preferred + spacing;
            total.flexible += sizes.flexible;
        } else {
            total.min = std::max(total.min, sizes.min + pad);
            total.preferred = std::max(total.preferred, sizes.preferred + pad);
            total.flexible = std::max(total.flexible, sizes.flexible);
        }
    }
    // The loop added a spacing after every child, one more than there are gaps; an empty group
    // added none.
    if (Along(axis) && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    // ArrangeAlong divides by preferred minus minimum, so preferred must not fall below the
    // minimum.
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(glm::vec2 size) {
    // Widths first: a child's heights may depend on its width.
    for (int axis = 0; axis < 2; ++axis) {
        if (Along(axis))
            ArrangeAlong(axis, size[axis]);
        else
            ArrangeAcross(axis, size[axis]);
    }
}

// Between the minimum and the preferred sizes as far as the space goes; what
// is left beyond the preferred sizes goes to the flexible children by weight.
void HorizontalOrVerticalLayoutGroup::ArrangeAlong(int axis, float size) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const LayoutSizes total = Sizes(axis, 0.0f);
    float position = PaddingStart(axis);
    float perFlexible = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        // With no flexible child the row moves as a block to its alignment. Otherwise the children
        // grow: a surplus of 100 over weights 1 and 3 gives 25 per unit, so they gain 25 and 75.
        if (total.flexible == 0.0f)
            position = StartOffset(axis, total.preferred - PaddingAlong(axis), size);
        else
            perFlexible = surplus / total.flexible;
    }
    // The share of the way each child goes from minimum to preferred: totals of 100 and 300 in a
    // space of 200 give 0.5. Below the total minimum it stays 0 and the children run past the
    // rect. Equal totals are caught first, as they would divide by zero.
    const float towardsPreferred =
        total.min == total.preferred
            ? 0.0f
            : std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (auto* child : LayoutChildren()) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        const float childSize =
            sizes.min + (sizes.preferred - sizes.min) * towardsPreferred + sizes.flexible * perFlexible;
        // An uncontrolled child keeps its size and is aligned inside its slot: a child of 60 in a
        // slot of 100 at alignment 0.5 moves 20 further.
        if (control)
            SetChildAlongAxis(*child, axis, position, childSize);
        else
            SetChildAlongAxis(*child, axis,
                              position + (childSize - child->sizeDelta[axis]) * AlignmentAlong(axis),
                              child->sizeDelta[axis]);
        position += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ArrangeAcross(int axis, float size) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float inner = size - PaddingAlong(axis);
    for (auto* child : LayoutChildren()) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        // A child wider than the inner space keeps its minimum and overflows. The minimum may
        // exceed the upper bound here, a case std::clamp does not allow.
        const float space = Clamp(inner, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
        const float start = StartOffset(axis, space, size);
        if (control)
            SetChildAlongAxis(*child, axis, start, space);
        else
            SetChildAlongAxis(*child, axis, start + (space - child->sizeDelta[axis]) * AlignmentAlong(axis),
                              child->sizeDelta[axis]);
    }
}

void HorizontalOrVerticalLayoutGroup::Read(LayoutReader& reader) {
    ReadGroupFields(reader);
    reader.Read("spacing", spacing);
    reader.Read("childControlWidth", childControlWidth);
    reader.Read("childControlHeight", childControlHeight);
    reader.Read("childForceExpandWidth", childForceExpandWidth);
    reader.Read("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace engine
