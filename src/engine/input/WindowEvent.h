// What a window reports between frames, in the app's terms: pointer and
// finger positions in drawable pixels with y up, the back key, a close.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Input;

struct WindowEvent {
    enum class Kind { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp, BackKey, Quit };

    Kind kind = Kind::Quit;
    int finger = 0;  // for finger events
    glm::vec2 position{0.0f};
};

// Queues the event on the input state; false for a request to close.
bool ApplyWindowEvent(Input& input, const WindowEvent& event);

}  // namespace engine
