// The root of a UI tree: its UI is drawn while the canvas is enabled. A
// disabled canvas keeps its objects active (their state and lookups work);
// only the drawing stops.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class LayoutReader;

class Canvas : public Cloneable<Canvas> {
public:
    int sortingOrder = 0;  // canvases draw in ascending order, later on top

    // Layout fields: "sortingOrder", "enabled".
    void Read(LayoutReader& reader);
};

}  // namespace engine
