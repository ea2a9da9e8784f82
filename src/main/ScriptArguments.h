// The arguments of the session-script commands that take numbers: read
// without a run, and held to the ranges docs/session-scripts.md gives, so a
// script cannot ask for an endless run or fingers at infinity.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vestiqora {

// Fingers that go down at `from`, move to `to` in `steps` frames and lift.
struct FingerStroke {
    std::vector<glm::vec2> from;
    std::vector<glm::vec2> to;
    int steps = 0;
};

class ScriptArguments {
public:
    static constexpr int kMaxFrames = 10000;        // about five and a half minutes at 30 frames a second
    static constexpr float kMaxPixels = 100000.0f;  // for positions and moves, either sign
    static constexpr float kMinPinchFactor = 0.01f;
    static constexpr float kMaxPinchFactor = 100.0f;
    static constexpr int kMaxFingers = 5;

    // frames N; nullopt with error set to the report.
    static std::optional<int> FrameCount(std::string_view argument, std::string& error);
    // A number from 0 to 1 (ad-fill); nullopt with error set to the report.
    static std::optional<double> Fraction(std::string_view argument, std::string& error);
    // tap-at X Y, drag X Y DX DY [FINGERS] and pinch X Y FACTOR (command is
    // one of them); nullopt with error set to the report.
    static std::optional<FingerStroke> Stroke(std::string_view command, std::string_view argument,
                                              std::string& error);
};

}  // namespace vestiqora
