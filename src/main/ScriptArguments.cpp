/*
 * Turns the argument text of the numeric script commands into a frame count, a fraction or a
 * finger stroke, and refuses text that is malformed or out of range. Fraction and Stroke both go
 * through ParseNumbers, while FrameCount converts its single integer itself. A refusal is a
 * nullopt plus a message quoting the argument, so a caller tests the result before using it. No
 * state is kept between calls.
 */
#include "main/ScriptArguments.h"

#include <charconv>
#include <cmath>

namespace vestiqora {
namespace {

// Fingers move over a few frames as a hand would.
constexpr int kStrokeSteps = 6;
constexpr float kFingerSpacing = 40.0f;   // pixels between the fingers of a drag
constexpr float kPinchHalfSpan = 100.0f;  // pixels from the centre to each pinching finger

// Finite numbers separated by blanks; nullopt when a word is anything else
// ("nan" and "inf" included).
std::optional<std::vector<float>> ParseNumbers(std::string_view text) {
    std::vector<float> numbers;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        // The last word has no blank after it; min turns that npos into the end of the text.
        const auto end = std::min(text.find_first_of(" \t", at), text.size());
        float value = 0;
        const auto [stop, ec] = std::from_chars(text.data() + at, text.data() + end, value);
        // from_chars stops at the first character it cannot use: "12px" gives 12 with stop before
        // the end, so the whole word must have been consumed.
        if (ec != std::errc() || stop != text.data() + end || !std::isfinite(value)) return std::nullopt;
        numbers.push_back(value);
        at = end;
    }
    return numbers;
}

bool ArePixels(const std::vector<float>& numbers, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::abs(numbers[i]) > ScriptArguments::kMaxPixels) return false;
    return true;
}

std::string Found(std::string_view argument) { return ", found \"" + std::string(argument) + "\""; }

}  // namespace

std::optional<int> ScriptArguments::FrameCount(std::string_view argument, std::string& error) {
    int n = 0;
    const auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), n);
    // The end test refuses "2.5", which converts to 2 and stops at the point; a number too big for
    // int fails through ec.
    if (ec == std::errc() && end == argument.data() + argument.size() && n >= 0 && n <= kMaxFrames) return n;
    error = "frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + Found(argument);
    return std::nullopt;
}

std::optional<double> ScriptArguments::Fraction(std::string_view argument, std::string& error) {
    const auto numbers = ParseNumbers(argument);
    if (numbers && numbers->size() == 1 && (*numbers)[0] >= 0 && (*numbers)[0] <= 1) return (*numbers)[0];
    error = "needs a number from 0 to 1" + Found(argument);
    return std::nullopt;
}

std::optional<FingerStroke> ScriptArguments::Stroke(std::string_view command, std::string_view argument,
                                                    std::string& error) {
    const auto parsed = ParseNumbers(argument);
    const std::vector<float> n = parsed.value_or(std::vector<float>{});
    // Unreadable text counts as no numbers, so it fails the count tests below. Those come first in
    // each condition, which keeps n from being indexed past its end.
    const std::size_t count = parsed ? n.size() : 0;
    if (command == "tap-at") {
        if (count == 2 && ArePixels(n, 2)) return FingerStroke{{{n[0], n[1]}}, {{n[0], n[1]}}, 0};
        error = "tap-at needs X Y (pixels, -100000 to 100000)" + Found(argument);
        return std::nullopt;
    }
    if (command == "drag") {
        const float fingers = count == 5 ? n[4] : 1.0f;
        if ((count != 4 && count != 5) || !ArePixels(n, 4) || fingers < 1 || fingers > kMaxFingers ||
            fingers != std::floor(fingers)) {
            error = "drag needs X Y DX DY [FINGERS 1-5] (pixels, -100000 to 100000)" + Found(argument);
            return std::nullopt;
        }
        FingerStroke stroke{{}, {}, kStrokeSteps};
        // "100 200 0 50 3" puts fingers at x 100, 140 and 180, all at y 200, and moves each to y
        // 250.
        for (int i = 0; i < static_cast<int>(fingers); ++i) {
            stroke.from.push_back({n[0] + kFingerSpacing * static_cast<float>(i), n[1]});
            stroke.to.push_back(stroke.from.back() + glm::vec2(n[2], n[3]));
        }
        return stroke;
    }
    if (count != 3 || !ArePixels(n, 2) || n[2] < kMinPinchFactor || n[2] > kMaxPinchFactor) {
        error = "pinch needs X Y FACTOR (pixels, -100000 to 100000; FACTOR 0.01 to 100)" + Found(argument);
        return std::nullopt;
    }
    // The fingers start 100 pixels either side of the centre. A factor of 2 ends them 200 pixels
    // either side, a factor of 0.5 only 50.
    const glm::vec2 centre{n[0], n[1]};
    const glm::vec2 half{kPinchHalfSpan, 0.0f};
    return FingerStroke{
        {centre - half, centre + half}, {centre - half * n[2], centre + half * n[2]}, kStrokeSteps};
}

}  // namespace vestiqora
