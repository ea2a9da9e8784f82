// Deforms a mesh on the CPU: blend shapes first (weight / 100 of each
// shape's offsets), then linear blend skinning with up to four bones a vertex.
#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

struct Mesh;

class MeshDeformer {
public:
    // weights: one per blend shape, 0..100 (missing ones count as 0).
    // skin: one matrix per bone, bone space to the renderer's space; empty
    // leaves the mesh unskinned. Vertices without weights stay in place.
    static void Deform(const Mesh& mesh, std::span<const float> weights, std::span<const glm::mat4> skin,
                       std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals);

private:
    static void ApplyBlendShapes(const Mesh& mesh, std::span<const float> weights,
                                 std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals);
    static void ApplySkin(const Mesh& mesh, std::span<const glm::mat4> skin,
                          std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals);
};

}  // namespace engine
