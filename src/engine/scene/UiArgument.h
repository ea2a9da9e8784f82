// The value a control's call hands to the component it calls: nothing, a
// string, a whole number, a decimal number or a flag.
#pragma once

#include <string>
#include <variant>

namespace engine {

using UiArgument = std::variant<std::monostate, std::string, int, float, bool>;

// The argument as the parameter type a method takes; numbers and flags
// convert into one another, a string gives its number ("3") or flag ("true").
std::string ArgumentText(const UiArgument& argument);
int ArgumentInt(const UiArgument& argument);
bool ArgumentBool(const UiArgument& argument);

}  // namespace engine
