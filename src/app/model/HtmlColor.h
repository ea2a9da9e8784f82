// Reading the HTML colour notation of the style tables: "#RGB", "#RGBA",
// "#RRGGBB", "#RRGGBBAA" (hex digits in either case) and the basic colour
// names, as r, g, b, a in 0..1.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace vestiqora {

// nullopt when the text is not one of those forms. Names are matched
// ignoring case; a missing alpha is 1.
std::optional<glm::vec4> ParseHtmlColor(std::string_view text);

// What a palette colour that does not parse is drawn with: opaque white, a
// neutral tint, so the hair shows its own texture instead of vanishing.
inline constexpr glm::vec4 kUnparsedColor{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace vestiqora
