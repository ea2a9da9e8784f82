/*
 * Draws a soft shadow as a flat textured square that follows a skeleton. Awake builds the mesh,
 * the fading texture and a transparent material on the component's own object; LateUpdate then
 * places and scales that object from the lowest bone and the root bone. The fade is baked into the
 * texture's alpha only, so the tint comes from the material. color is handed over in Awake and has
 * to be set before it, while skeleton and radius are read again at each LateUpdate.
 */
#include "app/model/ContactShadow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonGlm.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Transform.h"

namespace vestiqora {
namespace {

// A unit square on the ground (y up), facing up, with the texture across it.
std::shared_ptr<engine::Mesh> GroundSquare() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "ContactShadow";
    mesh->positions = {{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}};
    mesh->normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
    mesh->uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // The winding makes both triangles face up: for 0, 2, 1 the edges (2, 0, 2) and (2, 0, 0) have
    // the cross product (0, 4, 0).
    mesh->subMeshes = {{0, 2, 1, 0, 3, 2}};
    return mesh;
}

glm::vec3 WorldScale(const engine::Transform* transform) {
    if (!transform) return glm::vec3(1.0f);
    // The first three columns are the transformed axes, so their lengths give the scale along each
    // one with the parents' scales included.
    const glm::mat4 m = transform->LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Visits the bone and its whole subtree. lowest is only ever lowered, so the caller has to start
// it at the greatest float.
void LowestBelow(const engine::GameObject& bone, float& lowest) {
    lowest = std::min(lowest, bone.GetTransform().Position().y);
    for (std::size_t i = 0; i < bone.ChildCount(); ++i) LowestBelow(*bone.Child(i), lowest);
}

}  // namespace

float ContactShadow::Falloff(float distance) {
    // Clamping keeps the square's corners, which lie beyond distance 1, at alpha 0. At 0.25, t is
    // 0.75 and the result 0.5625 * 1.5 = 0.84; at 0.5 it is 0.5.
    const float t = std::clamp(1.0f - distance, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::shared_ptr<engine::Texture> ContactShadow::FadingTexture() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kTextureSize * kTextureSize * 4), 255);
    const float half = kTextureSize / 2.0f;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Measured from texel centres, which keeps the disc symmetric. With size 64 the corner
            // texel lies at 44.5 / 32 = 1.39 and gets alpha 0; texel (32, 32) lies at 0.02 and
            // gets 255.
            const float distance = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            rgba[static_cast<std::size_t>((y * kTextureSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(Falloff(distance) * 255.0f));
        }
    return std::make_shared<engine::Texture>("ContactShadow", kTextureSize, kTextureSize, std::move(rgba));
}

void ContactShadow::Awake() {
    auto material = std::make_shared<engine::Material>("Mtl_ContactShadow", "Toon");
    material->SetColor("_Color", color);
    material->SetColor("_Color2", glm::vec4(1.0f));  // the same in light and shade
    material->SetTexture("_Diffuse", FadingTexture());
    material->SetFloat("_Transparent", 1.0f);
    auto& renderer = GetGameObject().AddComponent<engine::MeshRenderer>();
    renderer.mesh = GroundSquare();
    renderer.materials = {std::move(material)};
    renderer.castShadows = false;
}

void ContactShadow::LateUpdate() {
    auto& transform = GetTransform();
    const bool shown = static_cast<bool>(skeleton);
    // Only the renderer is switched, not the object, so that LateUpdate goes on running and can
    // show the disc once a skeleton is set.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(shown);
    if (!shown) return;
    float lowest = std::numeric_limits<float>::max();
    LowestBelow(*skeleton, lowest);
    const glm::vec3 root = skeleton->GetTransform().Position();
    transform.SetPosition({root.x, lowest + kAboveLowestBone, root.z});
    // The world rotation is reset each time, so the disc stays level even when its parent turns or
    // leans.
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The square is two units wide; the parent's scale does not count.
    transform.SetLocalScale(glm::vec3(radius.x, 1.0f, radius.y) / WorldScale(transform.Parent()));
}

void ContactShadow::Read(engine::LayoutReader& reader) {
    reader.Ref("skeleton", skeleton);
    reader.Read("radius", radius);
    reader.Read("color", color);
}

}  // namespace vestiqora
