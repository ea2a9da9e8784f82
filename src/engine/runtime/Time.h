// Frame timing as the app reads it: frame count, frame duration, scaled and
// unscaled time, and the frame-rate cap.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    std::uint64_t frameCount = 0;
    float deltaTime = 0.0f;          // scaled duration of the last frame
    float unscaledDeltaTime = 0.0f;  // its wall duration
    double time = 0.0;               // scaled time since start
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    int targetFrameRate = -1;  // <= 0: no cap

    double FrameDuration() const { return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0; }
};

}  // namespace engine
