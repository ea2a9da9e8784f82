// Turns the frame's touches (fingers and the mouse button) into UI events:
// a touch that goes down on a hit graphic is claimed from the gesture
// recognizers; it clicks the button or toggle it went down on when it goes
// up inside it without having moved beyond the slop, and beyond the slop it
// drags the scroll view it is in instead. Owned by the host, run once a
// frame after the layout pass.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

class Component;
class GameObject;
class SceneHost;
class ScrollRect;
struct Touch;
struct UiRect;

class EventSystem {
public:
    // Reference pixels a touch may move and still click.
    static constexpr float kClickSlop = 20.0f;

    explicit EventSystem(SceneHost& host);

    // One frame's touches, as the input state has them now.
    void Process();

    // The topmost hit graphic at a screen point (an active image, or a text
    // that is a raycast target, inside its masks, in an enabled canvas);
    // topmost is drawn last. nullptr over no UI.
    GameObject* Raycast(glm::vec2 point) const;

private:
    struct Press {
        int id = 0;
        glm::vec2 start{0.0f};
        glm::vec2 last{0.0f};
        float slop = kClickSlop;  // screen pixels
        Handle<Component> control;
        Handle<ScrollRect> scroll;
        bool moved = false;  // beyond the slop: no click
    };

    void Track(const Touch& touch);
    void Begin(const Touch& touch);
    void Follow(Press& press, glm::vec2 position);
    void Release(const Press& press, glm::vec2 position);

    static bool IsHitGraphic(const GameObject& object);
    // The screen rect the masks at and above the object clip it to.
    static UiRect ClipOf(const GameObject& object);
    static bool Inside(const GameObject& object, glm::vec2 point);
    static void Collect(GameObject& object, glm::vec2 point, GameObject*& top);

    SceneHost& host;
    std::vector<Press> presses;
};

}  // namespace engine
