/*
 * Converts a UiArgument to the text, whole number or flag that a called method takes. Text and
 * number conversions visit the variant with one overload per alternative, and the flag conversion
 * falls back on ArgumentInt.
 */
#include "engine/scene/UiArgument.h"

#include <charconv>

namespace engine {

std::string ArgumentText(const UiArgument& argument) {
    struct {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(int value) const { return std::to_string(value); }
        std::string operator()(float value) const {
            char buffer[32];
            // Writes the shortest text that reads back as the same float, such as "0.1" where
            // std::to_string gives "0.100000".
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            return std::string(buffer, end);
        }
        std::string operator()(bool value) const { return value ? "true" : "false"; }
    } text;
    return std::visit(text, argument);
}

int ArgumentInt(const UiArgument& argument) {
    struct {
        int operator()(std::monostate) const { return 0; }
        int operator()(const std::string& text) const {
            int value = 0;
            // Reads leading digits only: "12px" gives 12, while "abc" or a number too large for
            // int leaves 0.
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        }
        int operator()(int value) const { return value; }
        // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        int operator()(float value) const { return static_cast<int>(value); }
        int operator()(bool value) const { return value ? 1 : 0; }
    } number;
    return std::visit(number, argument);
}

bool ArgumentBool(const UiArgument& argument) {
    if (const auto* text = std::get_if<std::string>(&argument))
        return *text == "true" || ArgumentInt(argument) != 0;
    // Tested before the int conversion, which would turn 0.5 into 0 and so into false.
    if (const auto* value = std::get_if<float>(&argument)) return *value != 0.0f;
    return ArgumentInt(argument) != 0;
}

}  // namespace engine
