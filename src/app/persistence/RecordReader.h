// Reads the byte form that RecordWriter builds. A read past the end, a bool
// byte other than 0 or 1, or a list longer than the bytes left marks the
// reader failed; reads after that yield zeros, so a decoder reads its whole
// layout and asks Finish() once whether the bytes were exactly one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <string>

namespace vestiqora {

class RecordReader {
public:
    explicit RecordReader(std::span<const std::byte> bytes) : bytes(bytes) {}

    std::uint32_t U32();
    std::int32_t I32();
    std::int64_t I64();
    float F32();
    bool Bool();
    std::string String();
    // A list length, refused when fewer than count * minElementSize bytes are
    // left, so that a damaged length cannot make the decoder reserve gigabytes.
    std::size_t Count(std::size_t minElementSize);
    glm::vec3 Vec3();
    glm::vec4 Vec4();
    glm::quat Quat();

    // Marks the record as not ours for reasons only the decoder can see
    // (an unknown version, a broken invariant).
    void Fail() { failed = true; }
    bool Failed() const { return failed; }
    // True when every read succeeded and no byte is left over.
    bool Finish() const { return !failed && offset == bytes.size(); }

private:
    // The next size bytes, or nullptr after marking the reader failed.
    const std::byte* Take(std::size_t size);
    std::uint64_t Little(int size);

    std::span<const std::byte> bytes;
    std::size_t offset = 0;
    bool failed = false;
};

}  // namespace vestiqora
