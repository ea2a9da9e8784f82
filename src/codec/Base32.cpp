/*
 * Turns bytes into 5-bit characters and back. Both directions shift input into a bit buffer, most
 * significant bits first, and take out the oldest group once it is complete, with bits counting
 * those still waiting. Decoding maps characters through ValueOf, then checks the digit count and
 * left-over bits at the end.
 */
#include "codec/Base32.h"

#include <array>
#include <cstdint>

namespace vestiqora::codec {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The 5-bit value of a character, -1 for none, -2 for a separator.
int ValueOf(char c) {
    if (c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r') return -2;
    // Upper case comes first so that o, i and l also reach the mappings below; U has none and
    // gives -1.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string EncodeBase32(std::span<const std::byte> bytes) {
    std::string text;
    text.reserve((bytes.size() * 8 + 4) / 5);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::byte b : bytes) {
        buffer = (buffer << 8) | static_cast<std::uint32_t>(b);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.push_back(kAlphabet[(buffer >> bits) & 31u]);
        }
    }
    // The last 1 to 4 bits are filled with zeros on the right: byte FF gives Z, then 111 becomes
    // 11100, which is W.
    if (bits > 0) text.push_back(kAlphabet[(buffer << (5 - bits)) & 31u]);
    return text;
}

std::optional<std::vector<std::byte>> DecodeBase32(std::string_view text, std::string& error) {
    std::vector<std::byte> bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int value = ValueOf(text[i]);
        if (value == -2) continue;
        if (value < 0) {
            error = "character " + std::to_string(i + 1) + " is not a code character";
            return std::nullopt;
        }
        ++digits;
        // At most 12 bits matter, 7 waiting plus 5 new, so the mask drops only bits already
        // written out.
        buffer = ((buffer << 5) | static_cast<std::uint32_t>(value)) & 0xFFFFu;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::byte>((buffer >> bits) & 0xFFu));
        }
    }
    // Whole bytes give 0, 2, 4, 5 or 7 digits over a multiple of 8.
    constexpr std::array<bool, 8> kPossible{true, false, true, false, true, true, false, true};
    // Empty text, or separators alone, passes and gives no bytes.
    if (!kPossible[digits % 8]) {
        error = "the code has " + std::to_string(digits) + " characters, a length no code has";
        return std::nullopt;
    }
    if ((buffer & ((1u << bits) - 1u)) != 0) {
        error = "the code's last character is not one a code ends with";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace vestiqora::codec
