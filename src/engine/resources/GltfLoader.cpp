/*
 * Loads a glTF or GLB file and builds a tree of game objects from it. Load parses the file, then a
 * short-lived GltfLoader does the rest in Build: nodes first, then materials, renderers, the
 * animator and last the components listed in node extras. The steps share objects and paths, both
 * indexed by glTF node number; a null object marks a node that is not part of the built scene.
 * Helpers report broken data by throwing, and Load turns that into a log entry and a null result.
 */
#include "engine/resources/GltfLoader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "codec/Json.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/GltfAnimationReader.h"
#include "engine/resources/GltfMaterialReader.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutBuilder.h"
#include "engine/scene/SceneHost.h"

namespace engine {

namespace {

// Strips line ends and spaces from the end only, so that an error and a warning can be joined in
// one log message.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A node has either a full matrix or separate translation, rotation and scale. Parts that are
// absent leave the transform as it was.
void SetLocalTransform(Transform& transform, const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 matrix(1.0f);
        // glTF and glm both store matrices column by column, so the 16 numbers copy straight
        // across.
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(matrix)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        const glm::vec3 x{matrix[0]}, y{matrix[1]}, z{matrix[2]};
        // The length of each basis column is the scale on that axis, and dividing by it leaves the
        // rotation: a column (0, 2, 0) gives scale 2 and direction (0, 1, 0). Shear has no place
        // in the result.
        const glm::vec3 scale{glm::length(x), glm::length(y), glm::length(z)};
        const glm::mat3 rotation{x / scale.x, y / scale.y, z / scale.z};
        transform.SetLocalPosition(glm::vec3{matrix[3]});
        transform.SetLocalRotation(glm::quat_cast(rotation));
        transform.SetLocalScale(scale);
        return;
    }
    const auto& t = node.translation;
    const auto& r = node.rotation;
    const auto& s = node.scale;
    if (t.size() == 3) transform.SetLocalPosition(glm::vec3(t[0], t[1], t[2]));
    // glTF stores quaternions as x, y, z, w.
    if (r.size() == 4)
        transform.SetLocalRotation(glm::quat(static_cast<float>(r[3]), static_cast<float>(r[0]),
                                             static_cast<float>(r[1]), static_cast<float>(r[2])));
    if (s.size() == 3) transform.SetLocalScale(glm::vec3(s[0], s[1], s[2]));
}

// One primitive with targets is enough to make the whole mesh need blend shapes.
bool HasMorphTargets(const tinygltf::Mesh& mesh) {
    return std::any_of(mesh.primitives.begin(), mesh.primitives.end(),
                       [](const auto& primitive) { return !primitive.targets.empty(); });
}

// Node extras {"components": [...]} or, as Blender keeps nested lists
// awkwardly, {"components": "[...]"} holding the same list as JSON text.
nlohmann::json ComponentsOf(const std::string& extrasJson) {
    std::string error;
    auto extras = vestiqora::codec::ParseJson(extrasJson, error);
    // Null stands for nothing to add: extras that do not parse, are not an object or have no
    // components entry all end that way, without a log message.
    if (!extras || !extras->is_object()) return nullptr;
    auto it = extras->find("components");
    if (it == extras->end()) return nullptr;
    if (it->is_string()) return vestiqora::codec::ParseJson(it->get<std::string>(), error).value_or(nullptr);
    return *it;
}

}  // namespace

std::shared_ptr<GameObject> GltfLoader::Load(SceneHost& host, const std::filesystem::path& file,
                                             std::string_view name) {
    const std::string context = "Model " + std::string(name) + ": " + file.string();
    tinygltf::TinyGLTF reader;
    // Without this tinygltf leaves extras_json_string empty, and AddExtrasComponents would find no
    // components.
    reader.SetStoreOriginalJSONForExtrasAndExtensions(true);
    tinygltf::Model model;
    std::string error, warning;
    // Lower-cased so that ".GLB" is also read as binary; every other extension is read as JSON
    // text.
    auto extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool loaded = extension == ".glb"
                            ? reader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                            : reader.LoadASCIIFromFile(&model, &error, &warning, file.string());
    error = Trimmed(error);
    warning = Trimmed(warning);
    if (!loaded) {
        // Joins what there is: error and warning become "error; warning", and a lone warning
        // stands without the separator.
        Logger::LogError(context + ": " + error +
                         (warning.empty() ? "" : (error.empty() ? "" : "; ") + warning));
        return nullptr;
    }
    if (!warning.empty()) Logger::LogWarning(context + ": " + warning);
    try {
        // The loader keeps references to the model, which is local to this function, so it must
        // not outlive this call.
        return GltfLoader(host, model, file.string(), context).Build(name);
    } catch (const std::exception& e) {
        Logger::LogError(context + ": " + e.what());
        return nullptr;
    }
}

// Both tables get their full size here and are never resized, so BuildNode can index them by node
// number and pass references to their entries down the recursion.
GltfLoader::GltfLoader(SceneHost& owner, const tinygltf::Model& gltf, std::string path, std::string where)
    : host(owner),
      model(gltf),
      file(std::move(path)),
      context(std::move(where)),
      objects(gltf.nodes.size(), nullptr),
      paths(gltf.nodes.size()) {}

// The order matters. Every node must exist before the renderers, since a skin may name joints that
// come later in the file, and materials must be read before MaterialOf hands them out. References
// are resolved once every node's components have been filled in.
std::shared_ptr<GameObject> GltfLoader::Build(std::string_view name) {
    const auto slash = name.rfind('/');
    // The root is an extra object above the glTF nodes, named after the last part of the name:
    // "props/chair" gives "chair".
    auto root = std::make_shared<GameObject>(
        host, std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)));
    // The empty parent path keeps the root's own name out of the node paths.
    for (int index : RootNodes()) BuildNode(index, *root, "");
    materials = GltfMaterialReader(model, host.Resources(), context).ReadAll();
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) AddRenderer(static_cast<int>(i));
    AddAnimator(*root);
    LayoutBuilder builder(host, file);
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) AddExtrasComponents(static_cast<int>(i), builder);
    std::vector<GameObject*> tops;
    for (std::size_t i = 0; i < root->ChildCount(); ++i) tops.push_back(root->Child(i));
    builder.ResolveReferences(tops);
    return root;
}

std::vector<int> GltfLoader::RootNodes() const {
    if (!model.scenes.empty()) {
        // A default scene that is unset or out of range falls back to the first one.
        const auto scene =
            model.defaultScene >= 0 && static_cast<std::size_t>(model.defaultScene) < model.scenes.size()
                ? static_cast<std::size_t>(model.defaultScene)
                : 0;
        return model.scenes[scene].nodes;
    }
    // Without scenes every node that is nobody's child is a root.
    std::vector<bool> isChild(model.nodes.size(), false);
    // With 4 nodes where node 0 has children 1 and 2, the roots are 0 and 3. Child indices out of
    // range are passed over here; BuildNode throws when it reaches one.
    for (const auto& node : model.nodes)
        for (int child : node.children)
            if (child >= 0 && static_cast<std::size_t>(child) < isChild.size())
                isChild[static_cast<std::size_t>(child)] = true;
    std::vector<int> roots;
    for (std::size_t i = 0; i < isChild.size(); ++i)
        if (!isChild[i]) roots.push_back(static_cast<int>(i));
    return roots;
}

void GltfLoader::BuildNode(int index, GameObject& parent, const std::string& parentPath) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size())
        throw std::runtime_error("node " + std::to_string(index) + " does not exist");
    const auto slot = static_cast<std::size_t>(index);
    // The slot is filled before the children are visited, so a cycle such as 0, 1, 0 ends in this
    // throw and not in endless recursion. It also refuses a node with two parents.
    if (objects[slot])
        throw std::runtime_error("node " + std::to_string(index) + " appears twice in the hierarchy");
    const auto& node = model.nodes[slot];
    auto& object = parent.CreateChild(node.name.empty() ? "Node " + std::to_string(index) : node.name);
    objects[slot] = &object;
    // Uses the object's name, so a nameless node 7 appears as "Node 7" in paths too. A child
    // "Spine" of a top node "Hips" gets "Hips/Spine", the form animation channels use to name
    // their targets.
    paths[slot] = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
    SetLocalTransform(object.GetTransform(), node);
    for (int child : node.children) BuildNode(child, object, paths[slot]);
}

// Nodes without a mesh get no renderer.
void GltfLoader::AddRenderer(int index) {
    const auto& node = model.nodes[static_cast<std::size_t>(index)];
    if (node.mesh < 0) return;
    if (static_cast<std::size_t>(node.mesh) >= model.meshes.size())
        throw std::runtime_error("node \"" + node.name + "\" names a missing mesh");
    if (node.skin >= 0 && static_cast<std::size_t>(node.skin) >= model.skins.size())
        throw std::runtime_error("node \"" + node.name + "\" names a missing skin");
    // Bind poses belong to the skin, so a mesh shared by two skins is read twice.
    const auto key = std::make_pair(node.mesh, node.skin);
    // Nodes with the same mesh and skin share one mesh; it is read only the first time the pair
    // turns up.
    auto it = meshes.find(key);
    if (it == meshes.end())
        it = meshes.emplace(key, GltfMeshReader(model, node.mesh, node.skin).Read()).first;
    const auto& [mesh, materialIndices] = it->second;

    auto& object = *objects[static_cast<std::size_t>(index)];
    const auto& source = model.meshes[static_cast<std::size_t>(node.mesh)];
    // Morph targets need the skinned renderer even without a skin; its bones then stay empty.
    const bool skinned = node.skin >= 0 || HasMorphTargets(source);
    auto& renderer =
        skinned ? object.AddComponent<SkinnedMeshRenderer>() : object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    // Kept in the order the mesh reader returned them, one entry for each index.
    for (int material : materialIndices) renderer.materials.push_back(MaterialOf(material));
    if (!skinned) return;

    auto& skinnedRenderer = static_cast<SkinnedMeshRenderer&>(renderer);
    if (node.skin >= 0) {
        const auto& skin = model.skins[static_cast<std::size_t>(node.skin)];
        // Bones keep the order of skin.joints, because glTF vertices refer to joints by their
        // position in that list. A joint that was never built is an error, as leaving it out would
        // shift all bones after it.
        for (int joint : skin.joints) {
            if (joint < 0 || static_cast<std::size_t>(joint) >= objects.size() ||
                !objects[static_cast<std::size_t>(joint)])
                throw std::runtime_error("skin \"" + skin.name + "\" names a joint outside the scene");
            skinnedRenderer.bones.emplace_back(objects[static_cast<std::size_t>(joint)]);
        }
        // The skeleton node is optional in glTF, so the first joint stands in for it.
        const int top = skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints.front());
        if (top >= 0 && static_cast<std::size_t>(top) < objects.size())
            skinnedRenderer.rootBone = objects[static_cast<std::size_t>(top)];
    }
    // glTF weights are 0..1; the renderer's are 0..100 as authored.
    const auto& weights = node.weights.empty() ? source.weights : node.weights;
    for (std::size_t i = 0; i < weights.size(); ++i)
        skinnedRenderer.SetBlendShapeWeight(static_cast<int>(i), static_cast<float>(weights[i] * 100.0));
}

// glTF marks a primitive without a material with a negative index. Those, and indices out of
// range, share one white material that is made on first use.
std::shared_ptr<Material> GltfLoader::MaterialOf(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < materials.size())
        return materials[static_cast<std::size_t>(index)];
    if (!defaultMaterial) {
        defaultMaterial = std::make_shared<Material>("Default", GltfMaterialReader::kShader);
        defaultMaterial->SetColor("_Color", glm::vec4(1.0f));
    }
    return defaultMaterial;
}

// Needs the paths that BuildNode filled in. A model without animations gets no Animator at all.
void GltfLoader::AddAnimator(GameObject& root) {
    auto clips = GltfAnimationReader(model, paths).ReadAll();
    if (clips.empty()) return;
    Animator::Layer layer;
    layer.name = "Base Layer";
    // Braced initialisers are evaluated left to right, so the name is read before the clip is
    // moved away.
    for (auto& clip : clips) layer.states.push_back({clip->name, std::move(clip), nullptr, "", 1.0f});
    // The first animation in the file is the state the model starts in.
    layer.current = layer.states.front().name;
    root.AddComponent<Animator>().layers.push_back(std::move(layer));
}

// Wraps the list in an object again, so Fill receives the same shape whether the extras held a
// real list or JSON text.
void GltfLoader::AddExtrasComponents(int index, LayoutBuilder& builder) {
    const auto components = ComponentsOf(model.nodes[static_cast<std::size_t>(index)].extras_json_string);
    if (components.is_null()) return;
    builder.Fill(*objects[static_cast<std::size_t>(index)], nlohmann::json{{"components", components}});
}

}  // namespace engine
