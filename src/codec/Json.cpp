#include "codec/Json.h"

#include <exception>

namespace vestiqora::codec {

namespace {

struct TooDeep : std::exception {
    const char* what() const noexcept override { return "nesting too deep"; }
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, int maxDepth) {
    // The callback sees each value's depth before the value is built.
    const auto limitDepth = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace vestiqora::codec
