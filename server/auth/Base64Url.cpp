/*
 * Wraps the standard Base64 codec, swapping the two characters that differ and dropping or
 * restoring the padding.
 */
#include "server/auth/Base64Url.h"

#include <algorithm>

#include "codec/Base64.h"

namespace vestiqora::server {

std::string EncodeBase64Url(std::string_view bytes) {
    std::string text = codec::EncodeBase64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    // Characters of the standard alphabet have no place here.
    if (text.find_first_of("+/=") != std::string_view::npos) return std::nullopt;
    std::string standard(text);
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    // The outer % 4 keeps full groups unpadded: 43 characters, the length for 32 bytes, get one
    // '=', while 44 get none instead of four.
    standard.append((4 - standard.size() % 4) % 4, '=');
    std::string error;
    return codec::DecodeBase64(standard, error);
}

}  // namespace vestiqora::server
