// CRC-32 (zlib's, the one of PNG and gzip) for checks that recognise
// accidents in data from outside: cut copies, flipped bits, typing errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vestiqora::codec {

std::uint32_t Crc32(std::span<const std::byte> bytes);

}  // namespace vestiqora::codec
