#include "codec/Json.h"

#include <exception>

namespace vestiqora::codec {

namespace {

struct TooDeep : std::exception {
    const char* what() const noexcept override { return "nesting too deep"; }
};

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(std::string_view what) {
    if (const auto tagEnd = what.find("] "); what.starts_with("[json.exception.") && tagEnd != what.npos)
        what.remove_prefix(tagEnd + 2);
    return std::string(what);
}

}  // namespace

template <class Json>
std::optional<Json> ParseJson(std::string_view text, std::string& error, int maxDepth) {
    // The callback sees each value's depth before the value is built.
    const auto limitDepth = [maxDepth](int depth, typename Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const std::exception& e) {
        error = WithoutTag(e.what());
    }
    return std::nullopt;
}

template std::optional<nlohmann::json> ParseJson(std::string_view, std::string&, int);
template std::optional<nlohmann::ordered_json> ParseJson(std::string_view, std::string&, int);

}  // namespace vestiqora::codec
