// Reading JSON from outside the program (content, settings, scripts' files,
// server bodies): every failure of the library, including numbers out of
// range and nesting too deep to print or destroy safely, becomes an error
// text for the caller to log, never an exception.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vestiqora::codec {

// Deeper than anything we ship (scene layouts reach about 20) and shallow
// enough that the library's recursive printing cannot overflow the stack.
inline constexpr int kMaxJsonDepth = 64;

// The parsed document, or nullopt with error set to what was wrong (the
// library's text without its "[json.exception...]" tag). Json is
// nlohmann::json or nlohmann::ordered_json (members in file order).
template <class Json = nlohmann::json>
std::optional<Json> ParseJson(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth);

// The number in value as T when T holds it: integers exactly, reals finite
// and within T's range (a real read into an integer drops its fraction, as
// the library's own conversion does). nullopt for anything else, so that a
// number from outside never reaches an undefined conversion.
template <class T, class Json>
requires(std::integral<T> || std::floating_point<T>) &&
    (!std::same_as<T, bool>)std::optional<T> NumberAs(const Json& value) {
    using Limits = std::numeric_limits<T>;
    if (value.is_number_unsigned()) {
        const auto number = value.template get<std::uint64_t>();
        if constexpr (std::integral<T>) {
            if (number > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        }
        return static_cast<T>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.template get<std::int64_t>();
        if constexpr (std::integral<T>) {
            if (!std::in_range<T>(number)) return std::nullopt;
        }
        return static_cast<T>(number);
    }
    if (!value.is_number_float()) return std::nullopt;
    const auto number = value.template get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    if constexpr (std::integral<T>) {
        // max + 1 is a power of two, so exact as a double even where max is not.
        const double whole = std::trunc(number);
        if (whole < static_cast<double>(Limits::min()) || whole >= static_cast<double>(Limits::max()) + 1.0)
            return std::nullopt;
    } else if (std::abs(number) > static_cast<double>(Limits::max())) {
        return std::nullopt;
    }
    return static_cast<T>(number);
}

}  // namespace vestiqora::codec
