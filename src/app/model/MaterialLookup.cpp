/*
 * Finds the renderer of a mesh object and picks one of its materials, the first or one by name.
 * Both lookups go through FindRenderer, so they agree on which mesh counts.
 */
#include "app/model/MaterialLookup.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {

engine::MeshRenderer* FindRenderer(const engine::GameObject* target) {
    if (!target) return nullptr;
    if (auto* own = target->GetComponent<engine::MeshRenderer>()) return own;
    // Only the first renderer found below the object is used; materials on a further one are not
    // reached.
    return target->GetComponentInChildren<engine::MeshRenderer>(true);
}

engine::Material* FirstMaterial(const engine::GameObject* target) {
    auto* renderer = FindRenderer(target);
    return renderer ? renderer->GetMaterial() : nullptr;
}

engine::Material* FindMaterial(const engine::GameObject* target, std::string_view materialName) {
    auto* renderer = FindRenderer(target);
    if (!renderer) return nullptr;
    for (const auto& material : renderer->materials) {
        if (!material) continue;
        engine::Logger::Log("material name :" + material->Name());
        // The order of the renderer's list decides when several names contain the text, so
        // materialName must be specific enough.
        if (material->Name().find(materialName) != std::string::npos) return material.get();
    }
    return nullptr;
}

}  // namespace vestiqora
