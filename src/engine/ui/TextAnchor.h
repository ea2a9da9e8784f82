// Where text sits inside its rect; the layout names are "upper-left" ...
// "lower-right".
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

std::optional<TextAnchor> ParseTextAnchor(std::string_view name);

}  // namespace engine
