// Mesh data shared by every renderer that draws it: vertices, one index list
// per sub-mesh (one material each), skin weights with the bind poses, and
// blend shapes (morph targets) as position and normal offsets.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaPositions;  // one per vertex
    std::vector<glm::vec3> deltaNormals;    // empty or one per vertex
};

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::vector<std::uint32_t>> subMeshes;  // triangle lists
    // Skinning: up to four bones a vertex, indices into the renderer's bones.
    std::vector<glm::uvec4> boneIndices;
    std::vector<glm::vec4> boneWeights;
    std::vector<glm::mat4> bindPoses;  // inverse bind matrix of each bone
    std::vector<BlendShape> blendShapes;

    std::size_t VertexCount() const { return positions.size(); }
    int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    int BlendShapeIndex(const std::string& shapeName) const;
    std::size_t TriangleCount() const;
};

}  // namespace engine
