// Reading JSON from outside the program (content, settings, scripts' files,
// server bodies): every failure of the library, including numbers out of
// range and nesting too deep to print or destroy safely, becomes an error
// text for the caller to log, never an exception.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vestiqora::codec {

// Deeper than anything we ship (scene layouts reach about 20) and shallow
// enough that the library's recursive printing cannot overflow the stack.
inline constexpr int kMaxJsonDepth = 64;

// The parsed document, or nullopt with error set to what was wrong.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error,
                                        int maxDepth = kMaxJsonDepth);

}  // namespace vestiqora::codec
