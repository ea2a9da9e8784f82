/*
 * Decodes values from a byte span by moving one offset forward. Every read goes through Take,
 * whose failed flag is sticky, so after the first bad read the offset stands still and the
 * remaining reads return zeros or empty strings.
 */
#include "app/persistence/RecordReader.h"

#include <bit>

namespace vestiqora {

const std::byte* RecordReader::Take(std::size_t size) {
    // Subtracting from the total avoids the overflow that offset + size could hit; offset never
    // exceeds the total.
    if (failed || bytes.size() - offset < size) {
        failed = true;
        return nullptr;
    }
    const auto* at = bytes.data() + offset;
    offset += size;
    return at;
}

std::uint64_t RecordReader::Little(int size) {
    const auto* at = Take(static_cast<std::size_t>(size));
    if (!at) return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

std::uint32_t RecordReader::U32() { return static_cast<std::uint32_t>(Little(4)); }
std::int32_t RecordReader::I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(4))); }
std::int64_t RecordReader::I64() { return static_cast<std::int64_t>(Little(8)); }
float RecordReader::F32() { return std::bit_cast<float>(static_cast<std::uint32_t>(Little(4))); }

bool RecordReader::Bool() {
    const auto value = Little(1);
    if (value > 1) failed = true;
    return value == 1;
}

std::size_t RecordReader::Count(std::size_t minElementSize) {
    const std::size_t count = U32();
    if (failed) return 0;
    // Dividing keeps a huge count from overflowing a product: 100 bytes left and 68-byte elements
    // allow a count of 1.
    if (minElementSize > 0 && count > (bytes.size() - offset) / minElementSize) {
        failed = true;
        return 0;
    }
    return count;
}

std::string RecordReader::String() {
    const auto size = Count(1);
    const auto* at = Take(size);
    if (!at) return {};
    return std::string(reinterpret_cast<const char*>(at), size);
}

glm::vec3 RecordReader::Vec3() {
    glm::vec3 value;
    for (int i = 0; i < 3; ++i) value[i] = F32();
    return value;
}

glm::vec4 RecordReader::Vec4() {
    glm::vec4 value;
    for (int i = 0; i < 4; ++i) value[i] = F32();
    return value;
}

glm::quat RecordReader::Quat() {
    // Separate statements fix the read order, which constructor arguments would not; the
    // constructor itself takes w first.
    const float x = F32();
    const float y = F32();
    const float z = F32();
    const float w = F32();
    return glm::quat(w, x, y, z);
}

}  // namespace vestiqora
