// Fills the positional placeholders {0}, {1}, ... of a string-table text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vestiqora {

// A placeholder with no argument, and any other brace, stays as written.
std::string FormatString(std::string_view text, const std::vector<std::string>& args);

}  // namespace vestiqora
