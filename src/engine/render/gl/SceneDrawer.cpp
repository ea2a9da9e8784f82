/*
 * Turns the scene's renderers into a Picture and draws such pictures. Collect gets each renderer's
 * GPU mesh through MeshFor, which shares one copy per mesh unless the renderer needs its own
 * deformed vertices, and adds an item per sub-mesh with a material. Draw then only reads the
 * items. Deformed vertices are updated in place during Collect, so an older Picture's items may
 * point at newer vertices, and a picture should be drawn before the next is collected.
 */
#include "engine/render/gl/SceneDrawer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDeformer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneManager.h"

namespace engine::gl {

void SceneDrawer::Draw(const ToonShader::Frame& frame, std::span<const Item> opaque,
                       std::span<const Item> outlined, std::span<const Item> transparent) {
    shader.BeginFrame(frame);
    glEnable(GL_DEPTH_TEST);
    // At equal depth the item drawn first wins, which makes the order of the items part of the
    // result.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Cloth is often a single sheet seen from both sides.
    glDisable(GL_CULL_FACE);
    DrawItems(opaque, false);

    // Inverted hull: only the back faces of the pushed-out copy show, as a rim.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
    DrawItems(outlined, true);
    glDisable(GL_CULL_FACE);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by opaque ones but do not hide each other. Writing is
    // turned on again afterwards, as clearing depth depends on it.
    glDepthMask(GL_FALSE);
    DrawItems(transparent, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

SceneDrawer::Picture SceneDrawer::Collect(SceneHost& host, const ToonShader::Frame& frame,
                                          const glm::mat4& view) {
    Picture picture{frame, {}, {}};
    for (auto* renderer : host.FindComponents<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->mesh) continue;
        Item item;
        MeshFor(*renderer, item);
        item.model = renderer->GetTransform().LocalToWorld();
        // The camera looks along negative z in view space, so an origin at z = -5 has depth 5. All
        // sub-meshes of a renderer share this depth.
        item.viewDepth = -(view * item.model[3]).z;
        // Sub-meshes beyond the list of materials are not drawn, and neither are materials beyond
        // the sub-meshes.
        const auto count = std::min(item.mesh->SubMeshCount(), renderer->materials.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Material* material = renderer->materials[i].get();
            if (!material) continue;
            item.subMesh = i;
            item.material = ToonShader::StateOf(*material);
            (item.material.transparent ? picture.transparent : picture.opaque).push_back(item);
        }
    }
    // A stable sort keeps equal depths in the order found, so an unchanged scene gives an equal
    // Picture.
    std::stable_sort(picture.transparent.begin(), picture.transparent.end(),
                     [](const Item& a, const Item& b) { return a.viewDepth > b.viewDepth; });
    return picture;
}

void SceneDrawer::MeshFor(const MeshRenderer& renderer, Item& item) {
    if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
        skinned && NeedsDeforming(*skinned))
        return Deformed(*skinned, item);
    auto& entry = sharedMeshes[renderer.mesh.get()];
    // Another mesh may live at the address of a freed one.
    if (!entry.gpu || entry.source.lock() != renderer.mesh) {
        entry.source = renderer.mesh;
        entry.gpu = std::make_unique<GlMesh>(*renderer.mesh);
    }
    item.mesh = entry.gpu.get();
    // This strong reference also keeps the entry from expiring in Purge while a remembered picture
    // uses the mesh.
    item.source = renderer.mesh;
}

// Skinning needs bones, weights and bind poses together; short of that, one blend shape with a
// non-zero weight is enough. A renderer with neither draws the shared copy.
bool SceneDrawer::NeedsDeforming(const SkinnedMeshRenderer& renderer) {
    if (!renderer.bones.empty() && !renderer.mesh->boneWeights.empty() && !renderer.mesh->bindPoses.empty())
        return true;
    for (int i = 0; i < renderer.BlendShapeCount(); ++i)
        if (renderer.GetBlendShapeWeight(i) != 0.0f) return true;
    return false;
}

void SceneDrawer::Deformed(const SkinnedMeshRenderer& renderer, Item& item) {
    auto& entry = deformedMeshes[&renderer];
    // The renderer's address alone is not proof: the handle must still lead to this renderer, and
    // its mesh must be the one uploaded.
    if (!entry.gpu || entry.renderer.Get() != &renderer || entry.mesh != renderer.mesh.get()) {
        entry.renderer = Handle<const Component>(&renderer);
        entry.mesh = renderer.mesh.get();
        entry.gpu = std::make_unique<GlMesh>(*renderer.mesh);
        // 0 stands for never deformed and forces the deformation below.
        entry.deformation = 0;
    }
    std::vector<float> weights(static_cast<std::size_t>(renderer.BlendShapeCount()));
    for (std::size_t i = 0; i < weights.size(); ++i)
        weights[i] = renderer.GetBlendShapeWeight(static_cast<int>(i));
    auto skin = renderer.bones.empty() ? std::vector<glm::mat4>{} : SkinMatrices(renderer);
    // A model standing still keeps its vertices from the last frame.
    if (entry.deformation == 0 || weights != entry.weights || skin != entry.skin) {
        MeshDeformer::Deform(*renderer.mesh, weights, skin, positions, normals);
        entry.gpu->UpdateVertices(positions, normals);
        entry.weights = std::move(weights);
        entry.skin = std::move(skin);
        // One counter serves all renderers and starts at 1, so no two uploads share a number and
        // items with different vertices never compare equal.
        entry.deformation = ++deformations;
    }
    item.mesh = entry.gpu.get();
    item.deformation = entry.deformation;
}

// Bone space to the renderer's own space: the renderer's transform then
// places the skinned vertices, so they end up at bone world × bind pose.
std::vector<glm::mat4> SceneDrawer::SkinMatrices(const SkinnedMeshRenderer& renderer) {
    const glm::mat4 toRenderer = renderer.GetTransform().WorldToLocal();
    const auto& bindPoses = renderer.mesh->bindPoses;
    // Identity stays in place for bones that are missing or gone, so the matrices still match the
    // bind poses in number.
    std::vector<glm::mat4> skin(bindPoses.size(), glm::mat4(1.0f));
    // Read right to left. With translations along x only, a bind pose of -2, a bone at 5 and a
    // renderer at 3 take a vertex from 2 to 0, to 5 and back to 2, which the renderer's transform
    // puts at 5 in the world.
    for (std::size_t i = 0; i < bindPoses.size() && i < renderer.bones.size(); ++i)
        if (const GameObject* bone = renderer.bones[i].Get())
            skin[i] = toRenderer * bone->GetTransform().LocalToWorld() * bindPoses[i];
    return skin;
}

void SceneDrawer::DrawItems(std::span<const Item> items, bool outline) {
    for (const auto& item : items) {
        // The outline pass may be given all opaque items, so those without an outline are passed
        // over here.
        if (outline && !item.material.outlined) continue;
        if (outline)
            shader.SetOutlinePass(item.material);
        else
            shader.ApplyMaterial(item.material, textures);
        shader.SetModel(item.model);
        item.mesh->DrawSubMesh(item.subMesh);
    }
}

// Textures and shared meshes go once their last owner has let go, deformed copies once their
// renderer is gone. A deformed copy stays if its renderer merely stops deforming.
void SceneDrawer::Purge() {
    textures.Purge();
    std::erase_if(sharedMeshes, [](const auto& entry) { return entry.second.source.expired(); });
    std::erase_if(deformedMeshes, [](const auto& entry) { return entry.second.renderer.Get() == nullptr; });
}

}  // namespace engine::gl
