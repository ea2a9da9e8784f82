// Base64 of the server's wire bodies (the standard alphabet with padding, on
// one line). Decoding is strict so that a damaged body is refused whole
// instead of decoding to something close to what was sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vestiqora::codec {

std::string EncodeBase64(std::string_view bytes);

// The bytes, or nullopt with error set when the text holds a character outside
// the alphabet (white space included), has a length that is not a multiple of
// four, misplaced padding, or padding bits that are not zero.
std::optional<std::string> DecodeBase64(std::string_view text, std::string& error);

}  // namespace vestiqora::codec
