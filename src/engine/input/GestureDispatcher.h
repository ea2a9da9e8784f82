// The one dispatcher of the gesture recognizers: the registered recognizers
// in order, fed once a frame with that frame's touches (and the mouse button
// as a touch when asked), less the touches the UI claimed.
#pragma once

#include <span>
#include <vector>

#include "engine/input/GestureRecognizer.h"
#include "engine/input/Touch.h"

namespace engine {

class GestureDispatcher {
public:
    // The recognizer is not owned; unregister it before it goes away.
    void AddGesture(GestureRecognizer* recognizer);
    void RemoveGesture(GestureRecognizer* recognizer);
    bool HasGesture(const GestureRecognizer* recognizer) const;

    bool TreatMousePointerAsFinger = false;

    // Hides the touch of that id from the recognizers until it ends.
    void Claim(int touchId);
    bool IsClaimed(int touchId) const;

    // Recognizers may add or remove recognizers from their callbacks; one
    // removed during the frame is not fed again.
    void Update(std::span<const Touch> fingers, std::span<const Touch> mouse);

private:
    std::vector<GestureRecognizer*> gestures;
    std::vector<GestureRecognizer*> feeding;
    std::vector<Touch> frameTouches;
    std::vector<int> claimed;
};

}  // namespace engine
