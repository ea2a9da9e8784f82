#include "engine/input/Input.h"

namespace engine {

void Input::ApplyQueuedEvents() {
    backUp = backQueued;
    backQueued = false;
    fingers.Apply();
    mouse.Apply();
}

void Input::DispatchGestures() { gestures.Update(fingers.Active(), mouse.Active()); }

}  // namespace engine
