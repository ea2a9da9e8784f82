/*
 * Turns the changing distance between two touches into a zoom factor per update. Anchor stores the
 * starting distance and ShouldBegin compares against it. Measure then divides the new distance by
 * the stored one and replaces it, so a factor is relative to the previous update, not to the
 * start.
 */
#include "engine/input/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

PinchGestureRecognizer::PinchGestureRecognizer() {
    MinimumNumberOfTouchesToTrack = 2;
    MaximumNumberOfTouchesToTrack = 2;
}

float PinchGestureRecognizer::Amplify(float ratio, float zoomSpeed) {
    float r = std::clamp(ratio, kMinimumMultiplier, kMaximumMultiplier);
    // At speed 2 a ratio of 1.1 gives 1.3 and 0.9 gives 0.7; 0.5 would give -0.5, which the last
    // clamp raises to 0.25.
    if (zoomSpeed != 1.0f) r = r > 1.0f ? r + (r - 1.0f) * zoomSpeed : r - (1.0f - r) * zoomSpeed;
    return std::clamp(r, kMinimumMultiplier, kMaximumMultiplier);
}

float PinchGestureRecognizer::Spread(std::span<const Touch> active) {
    return active.size() < 2 ? 0.0f : glm::length(active[1].position - active[0].position);
}

void PinchGestureRecognizer::Anchor(std::span<const Touch> active) {
    previousDistance = Spread(active);
    scaleMultiplier = 1.0f;
}

bool PinchGestureRecognizer::ShouldBegin(std::span<const Touch> active) const {
    return std::abs(Spread(active) - previousDistance) >= ThresholdPixels;
}

bool PinchGestureRecognizer::Measure(std::span<const Touch> active) {
    const float distance = Spread(active);
    // Fingers that start on one spot give no ratio; the next update has one.
    scaleMultiplier = previousDistance > 0.0f ? Amplify(distance / previousDistance, ZoomSpeed) : 1.0f;
    previousDistance = distance;
    return scaleMultiplier != 1.0f;
}

}  // namespace engine
