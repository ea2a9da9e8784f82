#include "engine/input/GestureDispatcher.h"

#include <algorithm>

namespace engine {

void GestureDispatcher::AddGesture(GestureRecognizer* recognizer) {
    if (recognizer && !HasGesture(recognizer)) gestures.push_back(recognizer);
}

void GestureDispatcher::RemoveGesture(GestureRecognizer* recognizer) { std::erase(gestures, recognizer); }

bool GestureDispatcher::HasGesture(const GestureRecognizer* recognizer) const {
    return std::ranges::find(gestures, recognizer) != gestures.end();
}

void GestureDispatcher::Update(std::span<const Touch> fingers, std::span<const Touch> mouse) {
    frameTouches.assign(fingers.begin(), fingers.end());
    if (TreatMousePointerAsFinger) frameTouches.insert(frameTouches.end(), mouse.begin(), mouse.end());
    feeding = gestures;
    for (auto* recognizer : feeding)
        if (HasGesture(recognizer)) recognizer->ProcessTouches(frameTouches);
}

}  // namespace engine
