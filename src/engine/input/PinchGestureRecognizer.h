// A two-finger pinch: begins once the distance between the fingers has
// changed by the threshold, then reports for every update the ratio of the
// current to the previous distance, limited and amplified by ZoomSpeed.
#pragma once

#include "engine/input/GestureRecognizer.h"

namespace engine {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kMinimumMultiplier = 0.25f;
    static constexpr float kMaximumMultiplier = 4.0f;

    PinchGestureRecognizer();

    // 1 reports the plain ratio; above 1 amplifies its distance from 1.
    float ZoomSpeed = 1.0f;

    // 1 is no change; above 1 the fingers moved apart.
    float ScaleMultiplier() const { return scaleMultiplier; }

    // The ratio limited to the accepted range, amplified by zoomSpeed unless
    // it is 1, and limited again.
    static float Amplify(float ratio, float zoomSpeed);

protected:
    void Anchor(std::span<const Touch> active) override;
    bool ShouldBegin(std::span<const Touch> active) const override;
    bool Measure(std::span<const Touch> active) override;

private:
    static float Spread(std::span<const Touch> active);

    float previousDistance = 0.0f;
    float scaleMultiplier = 1.0f;
};

}  // namespace engine
