/*
 * Copies a mesh renderer for Clone, sharing the mesh but duplicating the materials.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"

namespace engine {

// A field added to the class must be added here too, or clones get its default.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      materials(CopyMaterials(other.materials)),
      castShadows(other.castShadows) {}

std::vector<std::shared_ptr<Material>> MeshRenderer::CopyMaterials(
    const std::vector<std::shared_ptr<Material>>& from) {
    std::vector<std::shared_ptr<Material>> copies;
    copies.reserve(from.size());
    // Null entries keep their place so that indices still match the sub-meshes.
    for (const auto& material : from)
        copies.push_back(material ? std::make_shared<Material>(*material) : nullptr);
    return copies;
}

}  // namespace engine
