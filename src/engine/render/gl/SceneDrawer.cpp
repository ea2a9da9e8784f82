#include "engine/render/gl/SceneDrawer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDeformer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine::gl {

void SceneDrawer::Draw(Host& host, const ToonShader::Frame& frame, const glm::mat4& view) {
    Collect(host, view);
    shader.BeginFrame(frame);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Cloth is often a single sheet seen from both sides.
    glDisable(GL_CULL_FACE);
    shader.SetBasePass();
    DrawItems(opaque, false);

    // Inverted hull: only the back faces of the pushed-out copy show, as a rim.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
    DrawItems(opaque, true);
    glDisable(GL_CULL_FACE);

    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.viewDepth > b.viewDepth; });
    shader.SetBasePass();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneDrawer::Collect(Host& host, const glm::mat4& view) {
    opaque.clear();
    transparent.clear();
    for (auto* renderer : host.FindComponents<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->mesh) continue;
        const GlMesh* gpu = MeshFor(*renderer);
        const glm::mat4 model = renderer->GetTransform().LocalToWorld();
        const float depth = -(view * model[3]).z;
        const auto count = std::min(gpu->SubMeshCount(), renderer->materials.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Material* material = renderer->materials[i].get();
            if (!material) continue;
            Item item{gpu, i, material, model, depth};
            (ToonShader::IsTransparent(*material) ? transparent : opaque).push_back(item);
        }
    }
}

const GlMesh* SceneDrawer::MeshFor(const MeshRenderer& renderer) {
    if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
        skinned && NeedsDeforming(*skinned))
        return Deformed(*skinned);
    auto& entry = sharedMeshes[renderer.mesh.get()];
    // Another mesh may live at the address of a freed one.
    if (!entry.gpu || entry.source.lock() != renderer.mesh) {
        entry.source = renderer.mesh;
        entry.gpu = std::make_unique<GlMesh>(*renderer.mesh);
    }
    return entry.gpu.get();
}

bool SceneDrawer::NeedsDeforming(const SkinnedMeshRenderer& renderer) {
    if (!renderer.bones.empty() && !renderer.mesh->boneWeights.empty() && !renderer.mesh->bindPoses.empty())
        return true;
    for (int i = 0; i < renderer.BlendShapeCount(); ++i)
        if (renderer.GetBlendShapeWeight(i) != 0.0f) return true;
    return false;
}

const GlMesh* SceneDrawer::Deformed(const SkinnedMeshRenderer& renderer) {
    auto& entry = deformedMeshes[&renderer];
    if (!entry.gpu || entry.renderer.Get() != &renderer || entry.mesh != renderer.mesh.get()) {
        entry.renderer = Handle<const Component>(&renderer);
        entry.mesh = renderer.mesh.get();
        entry.gpu = std::make_unique<GlMesh>(*renderer.mesh);
    }
    std::vector<float> weights(static_cast<std::size_t>(renderer.BlendShapeCount()));
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i] = renderer.GetBlendShapeWeight(static_cast<int>(i));
    const auto skin = renderer.bones.empty() ? std::vector<glm::mat4>{} : SkinMatrices(renderer);
    MeshDeformer::Deform(*renderer.mesh, weights, skin, positions, normals);
    entry.gpu->UpdateVertices(positions, normals);
    return entry.gpu.get();
}

// Bone space to the renderer's own space: the renderer's transform then
// places the skinned vertices, so they end up at bone world × bind pose.
std::vector<glm::mat4> SceneDrawer::SkinMatrices(const SkinnedMeshRenderer& renderer) {
    const glm::mat4 toRenderer = renderer.GetTransform().WorldToLocal();
    const auto& bindPoses = renderer.mesh->bindPoses;
    std::vector<glm::mat4> skin(bindPoses.size(), glm::mat4(1.0f));
    for (std::size_t i = 0; i < bindPoses.size() && i < renderer.bones.size(); ++i)
        if (const GameObject* bone = renderer.bones[i].Get())
            skin[i] = toRenderer * bone->GetTransform().LocalToWorld() * bindPoses[i];
    return skin;
}

void SceneDrawer::DrawItems(const std::vector<Item>& items, bool outline) {
    for (const auto& item : items) {
        if (outline && !ToonShader::HasOutline(*item.material)) continue;
        shader.SetModel(item.model);
        if (outline)
            shader.SetOutlinePass(*item.material);
        else
            shader.ApplyMaterial(*item.material, textures);
        item.mesh->DrawSubMesh(item.subMesh);
    }
}

void SceneDrawer::Purge() {
    textures.Purge();
    std::erase_if(sharedMeshes, [](const auto& entry) { return entry.second.source.expired(); });
    std::erase_if(deformedMeshes, [](const auto& entry) { return entry.second.renderer.Get() == nullptr; });
}

}  // namespace engine::gl
