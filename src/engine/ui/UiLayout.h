// The layout pass: gives every object under each canvas its screen rect,
// from the canvas's scale down through the rect transforms; content size
// fitters size their objects and layout groups place their children on the
// way down.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class GameObject;
class SceneHost;
struct UiRect;

class UiLayout {
public:
    // Every active canvas of the loaded scenes; inactive objects under it
    // get their rects too, so a panel shown later in the frame has one.
    static void Run(const SceneHost& host, glm::vec2 screenSize);
    static void Run(Canvas& canvas, glm::vec2 screenSize);

private:
    // A parent's units to screen pixels: offset + scale * point.
    struct ToScreen {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        glm::vec2 operator()(glm::vec2 point) const { return offset + scale * point; }
    };

    // parent is in the parent's units.
    static void Place(GameObject& object, const UiRect& parent, const ToScreen& toScreen);
    static void PlaceChildren(GameObject& object, const UiRect& own, const ToScreen& toScreen);
};

}  // namespace engine
