/*
 * Computes deformed positions and normals into the caller's vectors, leaving the shared mesh
 * untouched. Deform copies the rest pose, adds the blend shape offsets and then applies the bone
 * matrices; the offsets come first because they belong to the unskinned mesh.
 */
#include "engine/render/MeshDeformer.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace engine {

void MeshDeformer::Deform(const Mesh& mesh, std::span<const float> weights, std::span<const glm::mat4> skin,
                          std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) {
    positions = mesh.positions;
    normals = mesh.normals;
    // Missing normals become +Z, so both outputs have one entry per vertex.
    normals.resize(positions.size(), glm::vec3(0.0f, 0.0f, 1.0f));
    ApplyBlendShapes(mesh, weights, positions, normals);
    if (!skin.empty()) ApplySkin(mesh, skin, positions, normals);
}

void MeshDeformer::ApplyBlendShapes(const Mesh& mesh, std::span<const float> weights,
                                    std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) {
    const auto shapes = std::min(weights.size(), mesh.blendShapes.size());
    for (std::size_t s = 0; s < shapes; ++s) {
        // A weight of 50 adds half of the shape's offsets.
        const float w = weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const auto& shape = mesh.blendShapes[s];
        const auto n = std::min(shape.deltaPositions.size(), positions.size());
        for (std::size_t v = 0; v < n; ++v) positions[v] += w * shape.deltaPositions[v];
        const auto nn = std::min(shape.deltaNormals.size(), normals.size());
        for (std::size_t v = 0; v < nn; ++v) normals[v] += w * shape.deltaNormals[v];
    }
}

void MeshDeformer::ApplySkin(const Mesh& mesh, std::span<const glm::mat4> skin,
                             std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) {
    const auto n = std::min({positions.size(), mesh.boneIndices.size(), mesh.boneWeights.size()});
    for (std::size_t v = 0; v < n; ++v) {
        glm::mat4 blended(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float w = mesh.boneWeights[v][k];
            const auto bone = mesh.boneIndices[v][k];
            // The index check keeps a bone without a matrix from reading past the span; its weight
            // is left out of the total too.
            if (w <= 0.0f || bone >= skin.size()) continue;
            blended += w * skin[bone];
            total += w;
        }
        if (total <= 0.0f) continue;
        // Weights 0.5 and 0.25 total 0.75 and count as 2/3 and 1/3; undivided, they would pull the
        // vertex toward the origin.
        blended /= total;
        positions[v] = glm::vec3(blended * glm::vec4(positions[v], 1.0f));
        // The 3x3 part drops the translation, which must not affect a direction. The length is not
        // restored here.
        normals[v] = glm::mat3(blended) * normals[v];
    }
}

}  // namespace engine
