/*
 * Copies a mesh into GPU buffers and draws it one sub-mesh at a time. The constructor fixes the
 * vertex count, the uvs and the indices; later updates replace only positions and normals, and
 * refresh the bounding box with them. All sub-meshes share one index buffer, and each draw picks
 * its part through a stored range.
 */
#include "engine/render/gl/GlMesh.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace engine::gl {
namespace {

// Expects the vertex array to be bound: the attribute pointer records there both the layout and
// the buffer bound at that moment. The component count comes from the vector type, 3 for vec3 and
// 2 for vec2.
template <class T>
void Attribute(GLuint buffer, GLuint location, std::span<const T> data, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), usage);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, T::length(), GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Missing or short attribute lists are padded so every vertex has one.
template <class T>
std::vector<T> Padded(const std::vector<T>& data, std::size_t count, const T& fill) {
    std::vector<T> out(data.begin(),
                       data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), count)));
    out.resize(count, fill);
    return out;
}

}  // namespace

GlMesh::GlMesh(const Mesh& mesh) : vertexCount(mesh.VertexCount()) {
    Enclose(mesh.positions);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(4, buffers);
    glBindVertexArray(vertexArray);
    const auto normals = Padded(mesh.normals, vertexCount, glm::vec3(0.0f, 0.0f, 1.0f));
    const auto uvs = Padded(mesh.uvs, vertexCount, glm::vec2(0.0f));
    Attribute(buffers[0], 0, std::span<const glm::vec3>(mesh.positions), GL_DYNAMIC_DRAW);
    Attribute(buffers[1], 1, std::span<const glm::vec3>(normals), GL_DYNAMIC_DRAW);
    Attribute(buffers[2], 2, std::span<const glm::vec2>(uvs), GL_STATIC_DRAW);

    std::vector<std::uint32_t> indices;
    for (const auto& sub : mesh.subMeshes) {
        // Two sub-meshes of 6 and 3 valid indices give first 0, count 6 and first 6, count 3. A
        // sub-mesh left without triangles still gets a range, so range numbers keep matching the
        // mesh's sub-mesh numbers.
        Range range{indices.size(), 0};
        // A triangle with an index past the vertices would read outside the buffers.
        for (std::size_t t = 0; t + 2 < sub.size(); t += 3)
            if (sub[t] < vertexCount && sub[t + 1] < vertexCount && sub[t + 2] < vertexCount)
                indices.insert(indices.end(), sub.begin() + static_cast<std::ptrdiff_t>(t),
                               sub.begin() + static_cast<std::ptrdiff_t>(t + 3));
        range.count = static_cast<GLsizei>(indices.size() - range.first);
        ranges.push_back(range);
    }
    // The vertex array remembers this binding, so it must be made before the array is unbound;
    // drawing then needs to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[3]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &vertexArray);
}

void GlMesh::UpdateVertices(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals) {
    // The buffers keep the size they were created with, so lists of another length are ignored and
    // the previous shape and box stay.
    if (positions.size() != vertexCount || normals.size() != vertexCount) return;
    Enclose(positions);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positions.size_bytes()), positions.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(normals.size_bytes()), normals.data());
}

void GlMesh::Enclose(std::span<const glm::vec3> positions) {
    // Min 0 above max -1 marks a box with no vertices.
    boundsMin = glm::vec3(0.0f);
    boundsMax = glm::vec3(-1.0f);
    if (positions.empty()) return;
    boundsMin = boundsMax = positions.front();
    for (const auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

void GlMesh::DrawSubMesh(std::size_t index) const {
    if (index >= ranges.size() || ranges[index].count == 0) return;
    glBindVertexArray(vertexArray);
    // The offset is in bytes: a range starting at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, ranges[index].count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(ranges[index].first * sizeof(std::uint32_t)));
}

}  // namespace engine::gl
