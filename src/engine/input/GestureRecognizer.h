// Base of the gesture recognizers: which touches it tracks (between a
// minimum and a maximum count), its state, the movement of the touches'
// focus (their mean position) since the previous update, and the callback
// it calls with itself whenever its state is updated.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <span>

#include "engine/input/Touch.h"

namespace engine {

enum class GestureState { Possible, Began, Executing, Ended, Failed };

class GestureRecognizer {
public:
    using Callback = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer() = default;

    int MinimumNumberOfTouchesToTrack = 1;
    int MaximumNumberOfTouchesToTrack = 1;
    // How far (pixels) the touches must move, or the distance between two
    // fingers change, before the gesture begins; the movement up to there is
    // still reported by the first executing update.
    float ThresholdPixels = 2.0f;
    Callback StateUpdated;

    GestureState State() const { return state; }
    // Focus movement since the previous update, screen pixels, y up.
    float DeltaX() const { return delta.x; }
    float DeltaY() const { return delta.y; }
    glm::vec2 Focus() const { return focus; }

    // One frame's touches; ended touches are in the list for the frame they
    // end in. Too many touches fail the gesture until every touch is up.
    void ProcessTouches(std::span<const Touch> touches);

protected:
    glm::vec2 AnchorFocus() const { return anchorFocus; }

    // The tracked touches changed: start measuring from here.
    virtual void Anchor(std::span<const Touch> active) = 0;
    // Whether the touches have moved enough since the anchor to begin.
    virtual bool ShouldBegin(std::span<const Touch> active) const = 0;
    // Takes this update's measurement (since the anchor or the previous
    // update); true when anything changed that is worth reporting.
    virtual bool Measure(std::span<const Touch> active) = 0;

private:
    void SetState(GestureState next);
    void Track(std::span<const Touch> active, bool touchesChanged);
    void Continue(std::span<const Touch> active, bool touchesChanged);
    void Begin(std::span<const Touch> active);

    GestureState state = GestureState::Possible;
    glm::vec2 delta{0.0f};
    glm::vec2 focus{0.0f};
    glm::vec2 anchorFocus{0.0f};
    bool anchored = false;
    int trackedCount = 0;
};

}  // namespace engine
