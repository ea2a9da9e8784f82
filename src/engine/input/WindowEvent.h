// What a window reports between frames, in the app's terms: pointer and
// finger positions in drawable pixels with y up, the back key, typed text
// (an input method's finished text and its composition), editing keys, a close.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {

class Input;

struct WindowEvent {
    enum class Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        BackKey,
        Text,         // text typed or committed by the input method (UTF-8)
        Composition,  // the input method's text being composed; empty ends it
        Backspace,
        Return,
        Quit
    };

    Kind kind = Kind::Quit;
    int finger = 0;  // for finger events
    glm::vec2 position{0.0f};
    std::string text{};  // for Text and Composition
};

// Queues the event on the input state; false for a request to close.
bool ApplyWindowEvent(Input& input, const WindowEvent& event);

}  // namespace engine
