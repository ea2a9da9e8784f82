// How the model finds the materials it changes: a mesh object's renderer,
// on the object itself or else below it, shown or hidden (bare body parts are
// coloured while clothes hide them), and a material by part of its name
// (content material names carry suffixes).
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace vestiqora {

// nullptr when target is none or has no renderer.
engine::MeshRenderer* FindRenderer(const engine::GameObject* target);
// The renderer's first material; nullptr when there is none.
engine::Material* FirstMaterial(const engine::GameObject* target);
// The first material whose name contains materialName, logging the name of
// each one examined as "material name :<name>"; nullptr when none matches.
engine::Material* FindMaterial(const engine::GameObject* target, std::string_view materialName);

}  // namespace vestiqora
