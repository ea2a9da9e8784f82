/*
 * Runs zlib's crc32 over the span from start value 0; empty input gives 0.
 */
#include "codec/Crc32.h"

#include <zlib.h>

namespace vestiqora::codec {

std::uint32_t Crc32(std::span<const std::byte> bytes) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace vestiqora::codec
