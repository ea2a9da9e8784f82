/*
 * Resizes a rect to the preferred size of its object's content, one axis at a time, and reads the
 * fit mode of each axis from the layout. An unconstrained axis keeps its size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <string>
#include <string_view>

#include "engine/scene/LayoutReader.h"
#include "engine/ui/LayoutSizes.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// An unknown mode name is reported and leaves the current mode in place; names must match exactly.
void ReadFitMode(LayoutReader& reader, std::string_view key, ContentSizeFitter::FitMode& out) {
    std::string name;
    reader.Read(key, name);
    if (name == "preferred")
        out = ContentSizeFitter::FitMode::PreferredSize;
    else if (name == "unconstrained")
        out = ContentSizeFitter::FitMode::Unconstrained;
    else if (!name.empty())
        reader.Error(std::string(key) + ": no fit mode \"" + name + "\"");
}

}  // namespace

void ContentSizeFitter::Fit(RectTransform& rect, glm::vec2 parentSize) const {
    const GameObject& object = GetGameObject();
    // Width first: the preferred height may depend on it (a grid's rows).
    if (horizontalFit == FitMode::PreferredSize)
        rect.SetSizeAlong(0, LayoutSizes::Of(object, 0, rect.SizeIn(parentSize).y).preferred, parentSize);
    // SizeIn is asked again here, so the height is measured against the width just set, not the
    // one the rect came in with.
    if (verticalFit == FitMode::PreferredSize)
        rect.SetSizeAlong(1, LayoutSizes::Of(object, 1, rect.SizeIn(parentSize).x).preferred, parentSize);
}

void ContentSizeFitter::Read(LayoutReader& reader) {
    ReadFitMode(reader, "horizontalFit", horizontalFit);
    ReadFitMode(reader, "verticalFit", verticalFit);
}

}  // namespace engine
