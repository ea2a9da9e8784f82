// A drag of one or more fingers: begins once the focus has moved by the
// threshold and then reports the focus movement of every update.
#pragma once

#include "engine/input/GestureRecognizer.h"

namespace engine {

class PanGestureRecognizer : public GestureRecognizer {
protected:
    void Anchor(std::span<const Touch>) override {}
    bool ShouldBegin(std::span<const Touch>) const override {
        return glm::length(Focus() - AnchorFocus()) >= ThresholdPixels;
    }
    bool Measure(std::span<const Touch>) override { return false; }
};

}  // namespace engine
