/*
 * Turns a colour text into four floats by one of two routes: a leading '#' sends the digits to
 * ParseHex if their count fits, and other text is looked up in the name table. The routes do not
 * mix, so a malformed hex text gives nullopt without being tried as a name. Nothing is trimmed: a
 * space around the text makes it fail.
 */
#include "app/model/HtmlColor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace vestiqora {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The sixteen HTML 4 colours, orange, and the CSS spellings of three of them.
constexpr std::array<NamedColor, 20> kNamedColors{{
    {"black", 0x000000},   {"silver", 0xC0C0C0},  {"gray", 0x808080},  {"grey", 0x808080},
    {"white", 0xFFFFFF},   {"maroon", 0x800000},  {"red", 0xFF0000},   {"purple", 0x800080},
    {"fuchsia", 0xFF00FF}, {"magenta", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00},
    {"olive", 0x808000},   {"yellow", 0xFFFF00},  {"navy", 0x000080},  {"blue", 0x0000FF},
    {"teal", 0x008080},    {"aqua", 0x00FFFF},    {"cyan", 0x00FFFF},  {"orange", 0xFFA500},
}};

// Returns -1 for a character that is not a hex digit. The cast to unsigned char is needed because
// std::tolower is undefined for negative values.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Texts of different length are unequal, so "re" does not match "red".
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// digits holds 3, 4, 6 or 8 hex digits: one or two per channel.
std::optional<glm::vec4> ParseHex(std::string_view digits) {
    // "F80" has one digit for each of 3 channels, "FF8800" two; both leave alpha at the 1 that
    // color starts with. The caller must have checked the length.
    const std::size_t perChannel = digits.size() >= 6 ? 2 : 1;
    const std::size_t channels = digits.size() / perChannel;
    glm::vec4 color{1.0f};
    for (std::size_t channel = 0; channel < channels; ++channel) {
        // A single "8" becomes 8 * 17 = 136, the same as "88" with 8 * 16 + 8, and is stored as
        // 136 / 255 = 0.53.
        int value = 0;
        for (std::size_t i = 0; i < perChannel; ++i) {
            const int digit = HexValue(digits[channel * perChannel + i]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // A single digit d stands for dd.
        if (perChannel == 1) value *= 17;
        color[static_cast<glm::length_t>(channel)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view text) {
    if (text.starts_with('#')) {
        const auto digits = text.substr(1);
        switch (digits.size()) {
            case 3:
            case 4:
            case 6:
            case 8:
                return ParseHex(digits);
            default:
                return std::nullopt;
        }
    }
    // rgb holds one byte per channel with red highest: orange, 0xFFA500, splits into 255, 165 and
    // 0 and gives 1, 0.647 and 0.
    for (const auto& [name, rgb] : kNamedColors)
        if (EqualIgnoringCase(text, name))
            return glm::vec4{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                             static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
    return std::nullopt;
}

}  // namespace vestiqora
