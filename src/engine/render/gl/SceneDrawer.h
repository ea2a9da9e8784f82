// Draws the loaded scenes' mesh renderers with the toon shader: opaque
// sub-meshes, then their outlines, then transparent ones back to front.
// Owns the GPU copies of meshes (per mesh, or per renderer when skinned or
// blended) and of textures. What a camera would draw is collected first as
// a comparable list, so a picture that would come out the same need not be
// drawn again.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/ToonShader.h"
#include "engine/scene/Handle.h"

namespace engine {
class Component;
class SceneHost;
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
struct Mesh;
}  // namespace engine

namespace engine::gl {

class SceneDrawer {
public:
    struct Item {
        const GlMesh* mesh = nullptr;
        // Keeps a shared mesh's address from being reused while the item
        // is remembered; deformed meshes count their uploads instead.
        std::shared_ptr<const Mesh> source;
        std::uint64_t deformation = 0;
        std::size_t subMesh = 0;
        ToonShader::MaterialState material;
        glm::mat4 model{1.0f};
        float viewDepth = 0.0f;  // distance in front of the camera
        bool operator==(const Item&) const = default;
    };
    // Everything one camera's picture is made of: equal pictures draw the
    // same pixels.
    struct Picture {
        ToonShader::Frame frame;
        std::vector<Item> opaque;
        std::vector<Item> transparent;  // farthest first
        bool operator==(const Picture&) const = default;
    };

    // What the loaded scenes show from this frame and view; skinned and
    // blended meshes are deformed (again only when their bones or weights
    // moved).
    Picture Collect(SceneHost& host, const ToonShader::Frame& frame, const glm::mat4& view);
    void Draw(const Picture& picture) {
        Draw(picture.frame, picture.opaque, picture.opaque, picture.transparent);
    }
    // Parts of a picture: the opaque items, then the outlines of outlined
    // ones, then the transparent ones, each in the order given.
    void Draw(const ToonShader::Frame& frame, std::span<const Item> opaque, std::span<const Item> outlined,
              std::span<const Item> transparent);
    // Frees GPU copies of meshes and textures nothing refers to any more.
    void Purge();
    // See ToonShader::SetSingleProgram.
    void SetSingleProgram(bool value) { shader.SetSingleProgram(value); }

private:
    struct SharedMesh {
        std::weak_ptr<const Mesh> source;
        std::unique_ptr<GlMesh> gpu;
    };
    struct DeformedMesh {
        Handle<const Component> renderer;
        const Mesh* mesh = nullptr;
        std::unique_ptr<GlMesh> gpu;
        // What the vertices were last deformed with, and that upload's number.
        std::vector<float> weights;
        std::vector<glm::mat4> skin;
        std::uint64_t deformation = 0;
    };

    // Sets the item's mesh, source and deformation.
    void MeshFor(const MeshRenderer& renderer, Item& item);
    void Deformed(const SkinnedMeshRenderer& renderer, Item& item);
    static bool NeedsDeforming(const SkinnedMeshRenderer& renderer);
    static std::vector<glm::mat4> SkinMatrices(const SkinnedMeshRenderer& renderer);
    void DrawItems(std::span<const Item> items, bool outline);

    ToonShader shader;
    GlTextureCache textures;
    std::map<const Mesh*, SharedMesh> sharedMeshes;
    std::map<const Component*, DeformedMesh> deformedMeshes;
    std::uint64_t deformations = 0;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
};

}  // namespace engine::gl
