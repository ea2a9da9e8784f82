// Draws the loaded scenes' mesh renderers with the toon shader: opaque
// sub-meshes, then their outlines, then transparent ones back to front.
// Owns the GPU copies of meshes (per mesh, or per renderer when skinned or
// blended) and of textures.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/ToonShader.h"
#include "engine/scene/Handle.h"

namespace engine {
class Component;
class Host;
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
struct Mesh;
}  // namespace engine

namespace engine::gl {

class SceneDrawer {
public:
    void Draw(Host& host, const ToonShader::Frame& frame, const glm::mat4& view);
    // Frees GPU copies of meshes and textures nothing refers to any more.
    void Purge();

private:
    struct Item {
        const GlMesh* mesh = nullptr;
        std::size_t subMesh = 0;
        const Material* material = nullptr;
        glm::mat4 model{1.0f};
        float viewDepth = 0.0f;  // distance in front of the camera
    };
    struct SharedMesh {
        std::weak_ptr<const Mesh> source;
        std::unique_ptr<GlMesh> gpu;
    };
    struct DeformedMesh {
        Handle<const Component> renderer;
        const Mesh* mesh = nullptr;
        std::unique_ptr<GlMesh> gpu;
    };

    void Collect(Host& host, const glm::mat4& view);
    const GlMesh* MeshFor(const MeshRenderer& renderer);
    const GlMesh* Deformed(const SkinnedMeshRenderer& renderer);
    static bool NeedsDeforming(const SkinnedMeshRenderer& renderer);
    static std::vector<glm::mat4> SkinMatrices(const SkinnedMeshRenderer& renderer);
    void DrawItems(const std::vector<Item>& items, bool outline);

    ToonShader shader;
    GlTextureCache textures;
    std::map<const Mesh*, SharedMesh> sharedMeshes;
    std::map<const Component*, DeformedMesh> deformedMeshes;
    std::vector<Item> opaque;
    std::vector<Item> transparent;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
};

}  // namespace engine::gl
