// One tracked touch as the frame sees it: its id, where it is (screen
// pixels, x to the right, y up) and what happened to it this frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
