#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    backUp = backQueued;
    backQueued = false;
    fingers.Apply();
    mouse.Apply();
    gestures.Update(fingers.Active(), mouse.Active());
}

}  // namespace engine
