// Makes the engine materials of a glTF file: toon materials named as in the
// file with the base colour ("_Color") and base colour texture ("_Diffuse"),
// and every custom property (material extras) as a named colour, float or
// texture resource. Images are decoded once and shared between materials.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}  // namespace tinygltf

namespace engine {

class Material;
class ResourceStore;
class Texture;

class GltfMaterialReader {
public:
    static constexpr const char* kShader = "Toon";

    // context prefixes warnings ("Model NAME: FILE").
    GltfMaterialReader(const tinygltf::Model& model, ResourceStore& resources, std::string context);

    // One material per glTF material, in file order.
    std::vector<std::shared_ptr<Material>> ReadAll();

private:
    std::shared_ptr<Material> Read(std::size_t index);
    void ApplyExtra(Material& material, const std::string& key, const nlohmann::json& value);
    std::shared_ptr<Texture> TextureOf(int textureIndex);
    std::shared_ptr<Texture> Decode(int imageIndex, int samplerIndex);

    const tinygltf::Model& model;
    ResourceStore& resources;
    std::string context;
    std::map<int, std::shared_ptr<Texture>> textures;  // by glTF texture index
};

}  // namespace engine
