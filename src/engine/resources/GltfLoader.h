// Builds an object template from a glTF 2.0 file (.glb or .gltf): one object
// per node under a root named after the resource, mesh renderers (skinned
// when the mesh has a skin or morph targets) with toon materials, animation
// clips as the states of an Animator on the root, and components that node
// extras ask for. See docs/models.md for the conventions content follows.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/GltfMeshReader.h"

namespace tinygltf {
class Model;
}  // namespace tinygltf

namespace engine {

class GameObject;
class SceneHost;
class LayoutBuilder;
class Material;

class GltfLoader {
public:
    static constexpr std::array<std::string_view, 2> kExtensions{".glb", ".gltf"};

    // nullptr after logging the file and the reason when it does not load.
    static std::shared_ptr<GameObject> Load(SceneHost& host, const std::filesystem::path& file,
                                            std::string_view name);

private:
    GltfLoader(SceneHost& host, const tinygltf::Model& model, std::string file, std::string context);

    std::shared_ptr<GameObject> Build(std::string_view name);
    std::vector<int> RootNodes() const;
    void BuildNode(int index, GameObject& parent, const std::string& parentPath);
    void AddRenderer(int index);
    std::shared_ptr<Material> MaterialOf(int index);
    void AddAnimator(GameObject& root);
    void AddExtrasComponents(int index, LayoutBuilder& builder);

    SceneHost& host;
    const tinygltf::Model& model;
    std::string file;
    std::string context;               // "Model NAME: FILE", the start of every message
    std::vector<GameObject*> objects;  // by node index
    std::vector<std::string> paths;    // by node index, from the root
    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<Material> defaultMaterial;
    std::map<std::pair<int, int>, GltfMeshReader::Result> meshes;  // by (mesh, skin)
};

}  // namespace engine
