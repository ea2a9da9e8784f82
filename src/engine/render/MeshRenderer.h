// Draws a mesh with one material per sub-mesh at its object's transform.
// Every copy of a renderer (an instantiated template) owns copies of its
// materials, so changing one model's colours never touches the template.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Material;
struct Mesh;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }

    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;

    // The first material, or nullptr.
    Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }

protected:
    static std::vector<std::shared_ptr<Material>> CopyMaterials(
        const std::vector<std::shared_ptr<Material>>& from);
};

}  // namespace engine
