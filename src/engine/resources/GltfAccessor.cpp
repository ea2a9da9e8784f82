/*
 * Decodes one glTF accessor into flat vectors of numbers. Floats and UInts both start from Values,
 * which decodes the dense elements to doubles and then overwrites those the sparse part replaces.
 * The constructor settles the accessor index and component type once; after that ViewOf is the one
 * place that turns glTF offsets into pointers, and it checks the range first. The model is held by
 * reference, so it must outlive this object.
 */
#include "engine/resources/GltfAccessor.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Copies the bytes instead of casting the pointer, since byte offsets from a file need not be
// aligned for T.
template <class T>
T Load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// A double holds every value of these types exactly, up to 4294967295 for an unsigned int, so one
// return type serves them all.
double ComponentAt(const unsigned char* at, int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return Load<std::int8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Load<std::uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return Load<std::int16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Load<std::uint16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return Load<std::uint32_t>(at);
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return Load<float>(at);
        default:
            return 0.0;
    }
}

// Normalised integers map to 0..1 (unsigned) or -1..1 (signed).
float Normalised(double value, int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // The signed range has one more negative step than positive: -128 / 127 is about
            // -1.008, so the clamp brings it to -1. The same holds for -32768 below.
            return std::max(static_cast<float>(value / 127.0), -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return static_cast<float>(value / 255.0);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return std::max(static_cast<float>(value / 32767.0), -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return static_cast<float>(value / 65535.0);
        default:
            // Floats and unsigned ints pass through unscaled, even when the accessor is flagged as
            // normalised.
            return static_cast<float>(value);
    }
}

}  // namespace

// The index is checked while the accessor reference is bound, because the members after it are
// read from that accessor. The throw branch leaves the conditional an lvalue, so the reference
// binds to the model's own element and not to a copy.
GltfAccessor::GltfAccessor(const tinygltf::Model& gltf, int accessorIndex)
    : model(gltf),
      accessor(
          accessorIndex >= 0 && static_cast<std::size_t>(accessorIndex) < gltf.accessors.size()
              ? gltf.accessors[static_cast<std::size_t>(accessorIndex)]
              : throw std::runtime_error("accessor " + std::to_string(accessorIndex) + " does not exist")),
      index(accessorIndex),
      count(accessor.count),
      components(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type))),
      componentSize(static_cast<std::size_t>(std::max(
          tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType)), 0))) {
    // Unknown types come back from tinygltf as negative sizes, which end up here as components <=
    // 0 or a componentSize of 0. DOUBLE and INT have a size but no case in ComponentAt, where they
    // would read as 0.
    if (components <= 0 || componentSize == 0 || accessor.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE ||
        accessor.componentType == TINYGLTF_COMPONENT_TYPE_INT)
        Fail("has an unsupported type");
}

void GltfAccessor::Fail(const char* problem) const {
    throw std::runtime_error("accessor " + std::to_string(index) + " " + problem);
}

// Start pointer and stride for the given number of elements, or a throw if the view, its buffer or
// the range does not exist.
GltfAccessor::View GltfAccessor::ViewOf(int bufferView, std::size_t byteOffset, std::size_t elementSize,
                                        std::size_t elements) const {
    if (bufferView < 0 || static_cast<std::size_t>(bufferView) >= model.bufferViews.size())
        Fail("names a missing buffer view");
    const auto& view = model.bufferViews[static_cast<std::size_t>(bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        Fail("names a missing buffer");
    const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    // A byteStride of 0 means tightly packed elements.
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + byteOffset;
    // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
    // stride 16 end at 2 * 16 + 12 = 44, not 48. No elements end where they start, which also
    // keeps elements - 1 from wrapping around.
    const std::size_t end = elements == 0 ? start : start + (elements - 1) * stride + elementSize;
    // The range must fit both the view's declared length and the bytes actually loaded.
    if (end > view.byteOffset + view.byteLength || end > buffer.data.size()) Fail("reads past its buffer");
    return {buffer.data.data() + start, stride};
}

GltfAccessor::View GltfAccessor::DenseView() const {
    // Without a buffer view a (sparse) accessor starts as all zeros.
    if (accessor.bufferView < 0) return {};
    return ViewOf(accessor.bufferView, accessor.byteOffset,
                  componentSize * static_cast<std::size_t>(components), count);
}

// Which elements the sparse part replaces. Indices have their own component type, separate from
// the accessor's, and are read packed at k * size.
std::vector<std::uint32_t> GltfAccessor::SparseIndices() const {
    const auto& sparse = accessor.sparse;
    const auto type = sparse.indices.componentType;
    const auto size = static_cast<std::size_t>(
        std::max(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(type)), 0));
    const auto entries = static_cast<std::size_t>(std::max(sparse.count, 0));
    const View view = ViewOf(sparse.indices.bufferView,
                             static_cast<std::size_t>(std::max(sparse.indices.byteOffset, 0)), size, entries);
    std::vector<std::uint32_t> indices(entries);
    for (std::size_t k = 0; k < entries; ++k) {
        indices[k] = static_cast<std::uint32_t>(ComponentAt(view.data + k * size, type));
        // Values writes at these positions without another check, so each index must be below
        // count here.
        if (indices[k] >= count) Fail("has a sparse index out of range");
    }
    return indices;
}

// The replacement elements, one for each sparse index and in the same order, with the accessor's
// own component type and width.
GltfAccessor::View GltfAccessor::SparseValues() const {
    const auto& sparse = accessor.sparse;
    const std::size_t elementSize = componentSize * static_cast<std::size_t>(components);
    View view =
        ViewOf(sparse.values.bufferView, static_cast<std::size_t>(std::max(sparse.values.byteOffset, 0)),
               elementSize, static_cast<std::size_t>(std::max(sparse.count, 0)));
    view.stride = elementSize;  // sparse values are always tightly packed
    return view;
}

double GltfAccessor::Component(const unsigned char* element, int component) const {
    return ComponentAt(element + static_cast<std::size_t>(component) * componentSize, accessor.componentType);
}

// The vector starts as zeros, so an accessor without a buffer view needs no dense pass. Sparse
// values must come second to win over dense ones: for a three-component accessor, sparse index 5
// overwrites values 15 to 17. If an index repeats, the later entry stays.
std::vector<double> GltfAccessor::Values() const {
    const auto width = static_cast<std::size_t>(components);
    std::vector<double> values(count * width, 0.0);
    if (const View dense = DenseView(); dense.data)
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < components; ++c)
                values[i * width + static_cast<std::size_t>(c)] = Component(dense.data + i * dense.stride, c);
    if (!accessor.sparse.isSparse) return values;
    const auto indices = SparseIndices();
    const View sparse = SparseValues();
    for (std::size_t k = 0; k < indices.size(); ++k)
        for (int c = 0; c < components; ++c)
            values[indices[k] * width + static_cast<std::size_t>(c)] =
                Component(sparse.data + k * sparse.stride, c);
    return values;
}

std::vector<float> GltfAccessor::Floats() const {
    const auto values = Values();
    std::vector<float> out(values.size());
    const bool normalised = accessor.normalized;
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = normalised ? Normalised(values[i], accessor.componentType) : static_cast<float>(values[i]);
    return out;
}

std::vector<std::uint32_t> GltfAccessor::UInts() const {
    const auto values = Values();
    std::vector<std::uint32_t> out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = static_cast<std::uint32_t>(values[i]);
    return out;
}

}  // namespace engine
