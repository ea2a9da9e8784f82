// Overrides the sizes a layout group reads from its object (-1 leaves a
// size to the object's content), or takes the object out of the layout.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class LayoutReader;

class LayoutElement : public Cloneable<LayoutElement> {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    // Layout fields: "ignoreLayout", "minWidth", "minHeight", "preferredWidth",
    // "preferredHeight", "flexibleWidth", "flexibleHeight".
    void Read(LayoutReader& reader);
};

}  // namespace engine
