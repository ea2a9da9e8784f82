/*
 * Finds a blend shape by exact name, the first match winning and -1 meaning none, and counts
 * triangles over all sub-meshes.
 */
#include "engine/render/Mesh.h"

namespace engine {

int Mesh::BlendShapeIndex(const std::string& shapeName) const {
    for (std::size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

std::size_t Mesh::TriangleCount() const {
    std::size_t indices = 0;
    for (const auto& sub : subMeshes) indices += sub.size();
    return indices / 3;
}

}  // namespace engine
