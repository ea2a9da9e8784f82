/*
 * Routes a window event to the matching queue call on Input, so the state that readers see stays
 * the same until the queue is applied.
 */
#include "engine/input/WindowEvent.h"

#include "engine/input/Input.h"

namespace engine {

bool ApplyWindowEvent(Input& input, const WindowEvent& event) {
    using Kind = WindowEvent::Kind;
    switch (event.kind) {
        case Kind::MouseDown:
            // The mouse passes no id because Input gives the button a fixed one; finger events
            // pass their own.
            input.QueueMouseDown(event.position);
            break;
        case Kind::MouseMove:
            input.QueueMouseMove(event.position);
            break;
        case Kind::MouseUp:
            input.QueueMouseUp(event.position);
            break;
        case Kind::FingerDown:
            input.QueueTouchDown(event.finger, event.position);
            break;
        case Kind::FingerMove:
            input.QueueTouchMove(event.finger, event.position);
            break;
        case Kind::FingerUp:
            input.QueueTouchUp(event.finger, event.position);
            break;
        case Kind::BackKey:
            input.QueueBackKeyRelease();
            break;
        case Kind::Text:
            input.QueueText(event.text);
            break;
        case Kind::Composition:
            // A later composition replaces the queued one, whereas typed text accumulates. An
            // empty string is still queued, since Input tells it apart from no event.
            input.QueueComposition(event.text);
            break;
        case Kind::Backspace:
            input.QueueEditKey(Input::EditKey::Backspace);
            break;
        case Kind::Return:
            input.QueueEditKey(Input::EditKey::Return);
            break;
        case Kind::Quit:
            // Nothing is queued for a close; acting on it is up to the caller.
            return false;
    }
    return true;
}

}  // namespace engine
