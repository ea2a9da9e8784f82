/*
 * Converts between bytes and padded Base64 text. Encoding packs three bytes into a 24-bit number
 * and cuts it into four 6-bit alphabet indexes, with a shorter last group handled apart. Decoding
 * looks characters up in a table built at compile time, gathers their bits and emits a byte
 * whenever eight are waiting.
 */
#include "codec/Base64.h"

#include <array>
#include <cstdint>

namespace vestiqora::codec {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotInAlphabet = -1;

// Has an entry for all 256 byte values, so the decoder can index it with any character unchecked.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(kNotInAlphabet);
    for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    // Filled with '=' up front, so the last group's padding is already there: one byte overwrites
    // two of its four places, two bytes three.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* to = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, to += 4) {
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                           uint32_t(uint8_t(bytes[i + 2]));
        to[0] = kAlphabet[n >> 18 & 63];
        to[1] = kAlphabet[n >> 12 & 63];
        to[2] = kAlphabet[n >> 6 & 63];
        to[3] = kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        to[0] = kAlphabet[n >> 18 & 63];
        to[1] = kAlphabet[n >> 12 & 63];
        if (rest == 2) to[2] = kAlphabet[n >> 6 & 63];
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text, std::string& error) {
    if (text.size() % 4 != 0) {
        error = "Base64 length is not a multiple of 4";
        return std::nullopt;
    }
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // At most two '=' are cut off; one left in data, as in "A===", is refused by the table lookup.
    const std::string_view data = text.substr(0, text.size() - padding);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        const int8_t value = kDecode[static_cast<unsigned char>(data[i])];
        if (value == kNotInAlphabet) {
            error = "Base64 holds a character outside the alphabet at offset " + std::to_string(i);
            return std::nullopt;
        }
        bits = bits << 6 | uint32_t(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // The cast keeps the low eight bits; older ones above them were already emitted.
            out += char(bits >> bitCount & 0xff);
        }
    }
    // What is left after the last whole byte must be zero bits, or two texts
    // would decode to the same bytes.
    if ((bits & ((1u << bitCount) - 1)) != 0) {
        // "QQ==" gives the byte 41 hex and leaves 0000; "QR==" leaves 0001 and is refused.
        error = "Base64 padding bits are not zero";
        return std::nullopt;
    }
    return out;
}

}  // namespace vestiqora::codec
