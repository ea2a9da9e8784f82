// One accessor of a loaded glTF model read into plain numbers: strides,
// integer normalisation and sparse substitution applied. Data that points
// outside its buffers throws std::runtime_error naming the accessor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tinygltf {
class Model;
struct Accessor;
}  // namespace tinygltf

namespace engine {

class GltfAccessor {
public:
    GltfAccessor(const tinygltf::Model& model, int index);

    std::size_t Count() const { return count; }
    int Components() const { return components; }

    // Count() * Components() values, element after element.
    std::vector<float> Floats() const;
    std::vector<std::uint32_t> UInts() const;

private:
    struct View {
        const unsigned char* data = nullptr;  // null: every element reads as 0
        std::size_t stride = 0;
    };

    // Raw component values, sparse substitution applied.
    std::vector<double> Values() const;
    View DenseView() const;
    View SparseValues() const;
    std::vector<std::uint32_t> SparseIndices() const;
    View ViewOf(int bufferView, std::size_t byteOffset, std::size_t elementSize, std::size_t elements) const;
    double Component(const unsigned char* element, int component) const;
    [[noreturn]] void Fail(const char* problem) const;

    const tinygltf::Model& model;
    const tinygltf::Accessor& accessor;
    int index;
    std::size_t count;
    int components;
    std::size_t componentSize;
};

}  // namespace engine
