/*
 * Collects each frame's unclaimed touches into one list and feeds it to the registered recognizers
 * in the order they were added. Claims are made by touch id and must be in place before Update to
 * hide a touch in that frame.
 */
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

void GestureDispatcher::Claim(int touchId) {
    if (!IsClaimed(touchId)) claimed.push_back(touchId);
}

bool GestureDispatcher::IsClaimed(int touchId) const {
    return std::ranges::find(claimed, touchId) != claimed.end();
}

void GestureDispatcher::Update(std::span<const Touch> fingers, std::span<const Touch> mouse) {
    frameTouches.clear();
    auto take = [this](std::span<const Touch> touches) {
        for (const auto& touch : touches)
            if (!IsClaimed(touch.id)) frameTouches.push_back(touch);
    };
    // Filtering before claims are dropped also hides the frame in which a claimed touch ends.
    take(fingers);
    if (TreatMousePointerAsFinger) take(mouse);
    // A claim ends with its touch; the id may come back as a new touch.
    std::erase_if(claimed, [&](int id) {
        // The mouse is checked even when it is not fed as a finger, so its claim lasts while the
        // button touch lives.
        auto live = [id](const Touch& touch) { return touch.id == id && touch.phase != TouchPhase::Ended; };
        return std::ranges::none_of(fingers, live) && std::ranges::none_of(mouse, live);
    });
    // Iterating over a copy lets callbacks change gestures; a recognizer added meanwhile is first
    // fed next frame.
    feeding = gestures;
    for (auto* recognizer : feeding)
        if (HasGesture(recognizer)) recognizer->ProcessTouches(frameTouches);
}

}  // namespace engine
