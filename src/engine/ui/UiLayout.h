// The layout pass: gives every object under each canvas its screen rect,
// from the canvas's scale down through the rect transforms.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class GameObject;
class Host;
struct UiRect;

class UiLayout {
public:
    // Every active canvas of the loaded scenes; inactive objects under it
    // get their rects too, so a panel shown later in the frame has one.
    static void Run(const Host& host, glm::vec2 screenSize);
    static void Run(Canvas& canvas, glm::vec2 screenSize);

private:
    // parent is in canvas units; scale turns canvas units into pixels.
    static void Place(GameObject& object, const UiRect& parent, float scale);
};

}  // namespace engine
