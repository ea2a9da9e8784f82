/*
 * Turns an alignment name from a layout into its TextAnchor by searching a fixed table. The match
 * is exact, including case, and an unknown name gives nullopt, which Text and LayoutGroup report
 * as an error.
 */
#include "engine/ui/TextAnchor.h"

#include <array>
#include <utility>

namespace engine {

std::optional<TextAnchor> ParseTextAnchor(std::string_view name) {
    // Each name carries its own value, so the order of the rows here does not matter.
    static constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> names{{
        {"upper-left", TextAnchor::UpperLeft},
        {"upper-center", TextAnchor::UpperCenter},
        {"upper-right", TextAnchor::UpperRight},
        {"middle-left", TextAnchor::MiddleLeft},
        {"middle-center", TextAnchor::MiddleCenter},
        {"middle-right", TextAnchor::MiddleRight},
        {"lower-left", TextAnchor::LowerLeft},
        {"lower-center", TextAnchor::LowerCenter},
        {"lower-right", TextAnchor::LowerRight},
    }};
    for (const auto& [key, anchor] : names)
        if (key == name) return anchor;
    return std::nullopt;
}

}  // namespace engine
