// Base32 for text a person copies by hand (outfit codes): Crockford's
// alphabet, 0-9 and A-Z without I, L, O and U, no padding. Reading forgives
// what people do to such text: lower case, O for 0, I and L for 1, and
// hyphens or blanks between groups.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vestiqora::codec {

std::string EncodeBase32(std::span<const std::byte> bytes);

// The bytes, or nullopt with error set for a character outside the alphabet
// (after the forgiving mappings), a length no byte count gives, or left-over
// bits that are not zero.
std::optional<std::vector<std::byte>> DecodeBase32(std::string_view text, std::string& error);

}  // namespace vestiqora::codec
