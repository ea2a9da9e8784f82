/*
 * Appends values to a growing byte vector, with the multi-byte numbers all passing through Little
 * so that the result does not depend on the machine's byte order. RecordReader mirrors each
 * method, so a change on one side needs the same change on the other.
 */
#include "app/persistence/RecordWriter.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace vestiqora {

void RecordWriter::Little(std::uint64_t value, int size) {
    // Lowest byte first: 258 in four bytes becomes 2, 1, 0, 0.
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

void RecordWriter::U32(std::uint32_t value) { Little(value, 4); }
void RecordWriter::I32(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }
void RecordWriter::I64(std::int64_t value) { Little(static_cast<std::uint64_t>(value), 8); }
// The bit pattern is stored, not a rounded number, so a float reads back exactly.
void RecordWriter::F32(float value) { Little(std::bit_cast<std::uint32_t>(value), 4); }
void RecordWriter::Bool(bool value) { bytes.push_back(static_cast<std::byte>(value ? 1 : 0)); }

void RecordWriter::Count(std::size_t count) {
    // Lists of our records stay tiny; a length that does not fit is our own bug.
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("RecordWriter::Count: list too long for a record");
    U32(static_cast<std::uint32_t>(count));
}

void RecordWriter::String(std::string_view value) {
    Count(value.size());
    for (char c : value) bytes.push_back(static_cast<std::byte>(c));
}

void RecordWriter::Vec3(const glm::vec3& value) {
    for (int i = 0; i < 3; ++i) F32(value[i]);
}

void RecordWriter::Vec4(const glm::vec4& value) {
    for (int i = 0; i < 4; ++i) F32(value[i]);
}

void RecordWriter::Quat(const glm::quat& value) {
    F32(value.x);
    F32(value.y);
    F32(value.z);
    F32(value.w);
}

}  // namespace vestiqora
