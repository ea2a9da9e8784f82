// The root of a UI tree: scales its tree from a reference resolution to the
// screen, and its UI is drawn while the canvas is enabled. A disabled canvas
// keeps its objects active (their state and lookups work); only the drawing
// and the hits stop.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class LayoutReader;

class Canvas : public Cloneable<Canvas> {
public:
    int sortingOrder = 0;  // canvases draw in ascending order, later on top
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0 follows the screen's width, 1 its height

    // Screen pixels per canvas unit for a screen of that size.
    float ScaleFor(glm::vec2 screenSize) const;

    // As of the last layout pass: the scale and the whole screen's rect.
    float ScaleFactor() const { return scaleFactor; }
    const UiRect& ScreenRect() const { return screenRect; }
    void SetLayout(float scale, const UiRect& screen) {
        scaleFactor = scale;
        screenRect = screen;
    }

    // The nearest canvas at or above the object; nullptr outside any.
    static Canvas* Of(const GameObject& object);
    // Whether the object is under a canvas and every canvas above it is
    // enabled, so that it is drawn and hit when active.
    static bool InEnabledCanvas(const GameObject& object);

    // Layout fields: "sortingOrder", "enabled", "referenceResolution", "matchWidthOrHeight".
    void Read(LayoutReader& reader);

private:
    float scaleFactor = 1.0f;
    UiRect screenRect;
};

}  // namespace engine
