/*
 * Copies the text from left to right in one pass and puts an argument where {n} stands; inserted
 * arguments are not scanned again, so one that holds "{0}" comes out literally.
 */
#include "app/styledb/StringFormat.h"

#include <charconv>

namespace vestiqora {
namespace {

// The argument index of a placeholder starting at text[at] ('{'), and where
// it ends; npos when no placeholder starts there.
std::size_t PlaceholderIndex(std::string_view text, std::size_t at, std::size_t& end) {
    const auto close = text.find('}', at);
    if (close == std::string_view::npos || close == at + 1) return std::string_view::npos;
    std::size_t index = 0;
    const char* first = text.data() + at + 1;
    const char* last = text.data() + close;
    auto [stop, ec] = std::from_chars(first, last, index);
    // The digits must fill the braces: {1x}, { 1} and {-1} are no placeholders, while {01} means
    // 1.
    if (ec != std::errc() || stop != last) return std::string_view::npos;
    end = close + 1;
    return index;
}

}  // namespace

std::string FormatString(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = 0;
        const std::size_t index = text[at] == '{' ? PlaceholderIndex(text, at, end) : std::string_view::npos;
        // npos exceeds any argument count, so one comparison covers both no placeholder and no
        // argument. Only the brace is then copied, which lets "{{0}" still fill its inner {0}.
        if (index < args.size()) {
            out += args[index];
            at = end;
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace vestiqora
