// Clips the drawing and the hits of everything below its object to the
// object's rect (a scroll list's viewport).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class LayoutReader;

class RectMask2D : public Cloneable<RectMask2D> {
public:
    void Read(LayoutReader&) {}  // no layout fields
};

}  // namespace engine
