/*
 * Drives the state machine shared by the gesture recognizers. While the touch count is in range,
 * Track anchors the touches and waits for the subclass to say they moved enough; Begin then
 * reports Began and Executing in one update, and Continue reports further movement. Leaving the
 * range ends a running gesture, and too many touches fail it until all are up.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The touches still down, gathered into fixed storage so that a frame
// allocates nothing; touches beyond it only count.
constexpr std::size_t kMaxTracked = 10;

struct ActiveTouches {
    std::array<Touch, kMaxTracked> stored{};
    std::size_t size = 0;
    int count = 0;
    bool changed = false;  // a touch began or ended this frame

    explicit ActiveTouches(std::span<const Touch> touches) {
        for (const auto& touch : touches) {
            if (touch.phase == TouchPhase::Ended) {
                changed = true;
                continue;
            }
            changed = changed || touch.phase == TouchPhase::Began;
            // Counts touches that do not fit in storage too, so the range checks see the true
            // number.
            ++count;
            if (size < stored.size()) stored[size++] = touch;
        }
    }
    std::span<const Touch> Span() const { return {stored.data(), size}; }
};

glm::vec2 FocusOf(std::span<const Touch> active) {
    glm::vec2 sum(0.0f);
    for (const auto& touch : active) sum += touch.position;
    // Without touches the focus is zero, avoiding a division by zero.
    return active.empty() ? sum : sum / static_cast<float>(active.size());
}

}  // namespace

void GestureRecognizer::SetState(GestureState next) {
    // Set before the callback, which can then read the new state from the recognizer.
    state = next;
    if (StateUpdated) StateUpdated(*this);
}

void GestureRecognizer::ProcessTouches(std::span<const Touch> touches) {
    const ActiveTouches active(touches);
    // Comparing counts also catches a touch that vanished without an Ended phase, such as one
    // claimed midway.
    const bool changed = active.changed || active.count != trackedCount;
    trackedCount = active.count;
    delta = glm::vec2(0.0f);
    if (state == GestureState::Failed) {
        // Returns to Possible without a callback.
        if (active.count == 0) state = GestureState::Possible;
        return;
    }
    const bool inRange =
        active.count >= MinimumNumberOfTouchesToTrack && active.count <= MaximumNumberOfTouchesToTrack;
    const bool inProgress = state == GestureState::Began || state == GestureState::Executing;
    if (inProgress && !inRange) {
        // Callbacks see Ended with a zero delta; Possible follows silently. With too many touches,
        // Failed is reported next in the same update.
        SetState(GestureState::Ended);
        state = GestureState::Possible;
        anchored = false;
    }
    if (active.count > MaximumNumberOfTouchesToTrack) {
        SetState(GestureState::Failed);
        return;
    }
    if (!inRange) {
        anchored = false;
        return;
    }
    if (inProgress)
        Continue(active.Span(), changed);
    else
        Track(active.Span(), changed);
}

void GestureRecognizer::Track(std::span<const Touch> active, bool touchesChanged) {
    focus = FocusOf(active);
    // A frame that changes the touches only sets the anchor, so the gesture can begin in the next
    // one at the earliest.
    if (touchesChanged || !anchored) {
        anchorFocus = focus;
        anchored = true;
        Anchor(active);
        return;
    }
    if (ShouldBegin(active)) Begin(active);
}

void GestureRecognizer::Begin(std::span<const Touch> active) {
    SetState(GestureState::Began);
    // Set after Began was reported, so the first Executing carries the whole movement: anchored at
    // x 100 and now at 103, it reports 3.
    delta = focus - anchorFocus;
    Measure(active);
    SetState(GestureState::Executing);
}

void GestureRecognizer::Continue(std::span<const Touch> active, bool touchesChanged) {
    const glm::vec2 previous = focus;
    focus = FocusOf(active);
    // A finger added or lifted moves the focus without any finger moving.
    if (touchesChanged) {
        // Measuring restarts from the new set of touches; delta stays zero and nothing is
        // reported.
        Anchor(active);
        return;
    }
    delta = focus - previous;
    // Two fingers spreading evenly leave the focus still, so only the subclass's measurement can
    // report them.
    const bool measured = Measure(active);
    if (measured || delta != glm::vec2(0.0f)) SetState(GestureState::Executing);
}

}  // namespace engine
