/*
 * Turns input queued since the last frame into the current frame's state, then passes the active
 * touches to the gesture dispatcher.
 */
#include "engine/input/Input.h"

#include <utility>

namespace engine {

void Input::ApplyQueuedEvents() {
    backUp = backQueued;
    backQueued = false;
    text = std::exchange(queuedText, {});
    // Unlike text and keys, the composition persists until a new one is queued, which may be
    // empty.
    if (queuedComposition) composition = *std::exchange(queuedComposition, std::nullopt);
    keys = std::exchange(queuedKeys, {});
    fingers.Apply();
    mouse.Apply();
}

void Input::DispatchGestures() { gestures.Update(fingers.Active(), mouse.Active()); }

}  // namespace engine
