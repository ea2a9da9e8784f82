#include "codec/Json.h"

#include <algorithm>
#include <exception>

namespace vestiqora::codec {

namespace {

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(std::string_view what) {
    if (const auto tagEnd = what.find("] "); what.starts_with("[json.exception.") && tagEnd != what.npos)
        what.remove_prefix(tagEnd + 2);
    return std::string(what);
}

// The deepest nesting of arrays and objects, counted over the brackets
// outside strings (a top-level array is 1). In a text that parses this is
// the document's nesting; a text that does not parse is refused anyway.
int BracketDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

template <class Json>
std::optional<Json> ParseJson(std::string_view text, std::string& error, int maxDepth) {
    // Measured before anything is built; a plain parse is several times
    // faster than one that reports every value to a depth callback.
    if (BracketDepth(text) > maxDepth) {
        error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const std::exception& e) {
        error = WithoutTag(e.what());
    }
    return std::nullopt;
}

template std::optional<nlohmann::json> ParseJson(std::string_view, std::string&, int);
template std::optional<nlohmann::ordered_json> ParseJson(std::string_view, std::string&, int);

}  // namespace vestiqora::codec
