// Per-frame input state: the back key, the active touches and the mouse
// button seen as a touch. Producers (the window, session scripts, tests)
// queue events; the host applies them at the start of the next frame, lets
// the UI claim the touches that go down on it, then feeds the gesture
// dispatcher the others.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/GestureDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchSet.h"

namespace engine {

class Input {
public:
    // The id the mouse button has when it is seen as a touch.
    static constexpr int kMouseTouchId = -1;

    // The back key (Escape on desktop) was released.
    void QueueBackKeyRelease() { backQueued = true; }
    // True during the one frame after a queued release.
    bool GetBackKeyUp() const { return backUp; }

    // Touches, in screen pixels with y up.
    void QueueTouchDown(int id, glm::vec2 position) {
        fingers.Queue(TouchSet::EventKind::Down, id, position);
    }
    void QueueTouchMove(int id, glm::vec2 position) {
        fingers.Queue(TouchSet::EventKind::Move, id, position);
    }
    void QueueTouchUp(int id, glm::vec2 position) { fingers.Queue(TouchSet::EventKind::Up, id, position); }
    const std::vector<Touch>& Touches() const { return fingers.Active(); }

    // The primary mouse button, tracked as a touch with id kMouseTouchId
    // while it is held.
    void QueueMouseDown(glm::vec2 position) {
        mouse.Queue(TouchSet::EventKind::Down, kMouseTouchId, position);
    }
    void QueueMouseMove(glm::vec2 position) {
        mouse.Queue(TouchSet::EventKind::Move, kMouseTouchId, position);
    }
    void QueueMouseUp(glm::vec2 position) { mouse.Queue(TouchSet::EventKind::Up, kMouseTouchId, position); }
    const std::vector<Touch>& MouseTouches() const { return mouse.Active(); }

    // Text entry for a focused text field: the window delivers typed text
    // and the input method's composition (Korean, Japanese) only while a
    // field asks for it.
    enum class EditKey { Backspace, Return };
    void QueueText(std::string utf8) { queuedText += utf8; }
    void QueueComposition(std::string utf8) { queuedComposition = std::move(utf8); }
    void QueueEditKey(EditKey key) { queuedKeys.push_back(key); }
    // This frame's typed text, the composition in progress and editing keys.
    const std::string& TextTyped() const { return text; }
    const std::string& Composition() const { return composition; }
    const std::vector<EditKey>& EditKeys() const { return keys; }
    // Set by the focused field each frame it holds the focus.
    void SetTextInputWanted(bool wanted) { textInputWanted = wanted; }
    bool TextInputWanted() const { return textInputWanted; }

    GestureDispatcher& Gestures() { return gestures; }

    // The frame's start: the queued events take effect.
    void ApplyQueuedEvents();
    // Feeds the recognizers this frame's touches, less the claimed ones.
    void DispatchGestures();

private:
    std::string queuedText, text;
    std::optional<std::string> queuedComposition;
    std::string composition;
    std::vector<EditKey> queuedKeys, keys;
    bool textInputWanted = false;
    bool backQueued = false;
    bool backUp = false;
    TouchSet fingers;
    TouchSet mouse;
    GestureDispatcher gestures;
};

}  // namespace engine
