// Sizes its object's rect to what its content prefers along the axes it
// fits (a scroll list's content grows with its children); the layout pass
// applies it before it places the object.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class LayoutReader;
class RectTransform;

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sets the rect's size, keeping its anchors, inside a parent of that size.
    void Fit(RectTransform& rect, glm::vec2 parentSize) const;

    // Layout fields: "horizontalFit", "verticalFit": "unconstrained" or "preferred".
    void Read(LayoutReader& reader);
};

}  // namespace engine
