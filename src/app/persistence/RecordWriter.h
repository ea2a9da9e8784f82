// Builds the byte form of our stored records: little-endian integers and
// floats, bools as one byte, strings and lists prefixed with their length.
// Every record starts with its encoding version (see docs/persistence.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace vestiqora {

class RecordWriter {
public:
    void U32(std::uint32_t value);
    void I32(std::int32_t value);
    void I64(std::int64_t value);
    void F32(float value);
    void Bool(bool value);
    void String(std::string_view value);
    // A list length; the caller writes the elements after it.
    void Count(std::size_t count);
    void Vec3(const glm::vec3& value);
    void Vec4(const glm::vec4& value);
    // x, y, z, w, whatever order glm keeps them in.
    void Quat(const glm::quat& value);

    std::vector<std::byte> Take() { return std::move(bytes); }

private:
    void Little(std::uint64_t value, int size);

    std::vector<std::byte> bytes;
};

}  // namespace vestiqora
