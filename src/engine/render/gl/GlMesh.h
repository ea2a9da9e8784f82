// One mesh on the GPU: a vertex array with position, normal and uv buffers
// and one index range per sub-mesh. Deformed meshes replace their
// positions and normals every frame.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {
struct Mesh;
}

namespace engine::gl {

class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void UpdateVertices(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals);
    std::size_t SubMeshCount() const { return ranges.size(); }
    // The box round the vertices as last uploaded, in the mesh's own space;
    // min above max when there are none.
    const glm::vec3& BoundsMin() const { return boundsMin; }
    const glm::vec3& BoundsMax() const { return boundsMax; }
    void DrawSubMesh(std::size_t index) const;

private:
    struct Range {
        std::size_t first = 0;
        GLsizei count = 0;
    };

    GLuint vertexArray = 0;
    GLuint buffers[4] = {};  // positions, normals, uvs, indices
    void Enclose(std::span<const glm::vec3> positions);

    std::size_t vertexCount = 0;
    std::vector<Range> ranges;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{-1.0f};
};

}  // namespace engine::gl
