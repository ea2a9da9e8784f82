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
    void DrawSubMesh(std::size_t index) const;

private:
    struct Range {
        std::size_t first = 0;
        GLsizei count = 0;
    };

    GLuint vertexArray = 0;
    GLuint buffers[4] = {};  // positions, normals, uvs, indices
    std::size_t vertexCount = 0;
    std::vector<Range> ranges;
};

}  // namespace engine::gl
