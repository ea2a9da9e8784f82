/*
 * Exports an object tree as a binary glTF held in memory. Write runs a Builder over the root and
 * serialises the model it leaves behind. The Builder works in passes that depend on each other:
 * nodes first, so that skins and animation channels can look up objects in nodeOf; then meshes
 * with their skins and materials; then one animation; and last the images, whose pixels were only
 * queued while materials were made. Accessors and images all append to one buffer through AddView.
 * A failure is reported through the caller's problem string, and any text in it means that no
 * result is returned.
 */
#include "engine/resources/GltfWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <sstream>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ToonTextureBaker.h"
#include "engine/scene/GameObject.h"
#include "platform/image/FastPngEncoder.h"

namespace engine {
namespace {

constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;

// Builds the tinygltf model; one binary buffer holds every accessor and image.
class Builder {
public:
    // Buffer 0 is created here because AddView appends to it without checking.
    explicit Builder(std::string& why) : problem(why) { model.buffers.emplace_back(); }

    // The string behind problem must be empty on entry, since its being empty at the end is what
    // counts as success. AddNode has to finish the whole tree before the first AddRenderer: a
    // skinned mesh may use bones that come later in the tree than itself. AddAnimation needs the
    // blend-shape counts that AddRenderer stores in meshNodes.
    bool Build(const GameObject& root) {
        model.asset.version = "2.0";
        model.asset.generator = "Vestiqora";
        const int top = AddNode(root);
        model.scenes.push_back({});
        model.scenes.back().nodes.push_back(top);
        model.defaultScene = 0;
        for (const auto& [object, node] : nodes) AddRenderer(*object, node);
        AddAnimation(root);
        EncodeImages();
        return problem.empty();
    }

    tinygltf::Model model;

private:
    // ---- buffer ----------------------------------------------------------
    int AddView(const void* data, std::size_t size, int target) {
        // Pads to a multiple of four before the view starts, as glTF wants accessors aligned to
        // their component size: with 10 bytes in the buffer the next view begins at 12. Since
        // model.buffers[0] is shared, views must be added from one thread.
        auto& buffer = model.buffers[0].data;
        while (buffer.size() % 4 != 0) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = size;
        view.target = target;
        const auto* bytes = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytes, bytes + size);
        model.bufferViews.push_back(view);
        return static_cast<int>(model.bufferViews.size() - 1);
    }

    // The element count comes from the byte size, so the component type and the accessor type must
    // describe T: 10 vec3 are 120 bytes, divided by 3 * 4 gives 10. A target of 0 leaves the view
    // without a buffer target, as for animation data and inverse bind matrices. Use minMax with
    // float data only, because MinMax reads the values as floats.
    template <class T>
    int AddAccessor(const std::vector<T>& values, int componentType, int type, int target,
                    bool minMax = false) {
        tinygltf::Accessor accessor;
        accessor.bufferView = AddView(values.data(), values.size() * sizeof(T), target);
        accessor.componentType = componentType;
        accessor.type = type;
        const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType));
        accessor.count = values.size() * sizeof(T) / static_cast<std::size_t>(components * size);
        if (minMax) MinMax(values.data(), accessor.count, components, accessor);
        model.accessors.push_back(accessor);
        return static_cast<int>(model.accessors.size() - 1);
    }

    // Finds the smallest and largest value of each component separately. glTF requires these
    // bounds for vertex positions and for animation times. The first element sets both ends, so
    // the zeros they start with never widen the range; they remain only when there are no
    // elements.
    static void MinMax(const void* data, std::size_t count, int components, tinygltf::Accessor& accessor) {
        const auto* f = static_cast<const float*>(data);
        accessor.minValues.assign(static_cast<std::size_t>(components), 0.0);
        accessor.maxValues.assign(static_cast<std::size_t>(components), 0.0);
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < components; ++c) {
                const double v = f[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)];
                auto& lo = accessor.minValues[static_cast<std::size_t>(c)];
                auto& hi = accessor.maxValues[static_cast<std::size_t>(c)];
                if (i == 0 || v < lo) lo = v;
                if (i == 0 || v > hi) hi = v;
            }
    }

    // ---- nodes -----------------------------------------------------------
    int AddNode(const GameObject& object) {
        // The index is fixed before the children are added, so a parent always comes before its
        // descendants and the root is node 0.
        const int index = static_cast<int>(model.nodes.size());
        model.nodes.emplace_back();
        nodes.emplace_back(&object, index);
        nodeOf[&object] = index;
        {
            // This reference must not be used past the block: the recursion below grows
            // model.nodes and can move its elements. That is also why the children are stored
            // through the index at the end.
            auto& node = model.nodes.back();
            node.name = object.Name();
            const auto& t = object.GetTransform();
            const glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
            const glm::quat r = t.LocalRotation();
            // Values equal to the glTF defaults are left out. A quaternion is written as x, y, z,
            // w, while glm's constructor takes w first.
            if (p != glm::vec3(0.0f)) node.translation = {p.x, p.y, p.z};
            if (r != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) node.rotation = {r.x, r.y, r.z, r.w};
            if (s != glm::vec3(1.0f)) node.scale = {s.x, s.y, s.z};
        }
        std::vector<int> children;
        // A child that is inactive or about to be destroyed is left out with everything below it.
        // Those objects are then missing from nodeOf, which makes skins that use them fall back
        // and animation channels that target them disappear. The root is written whatever its
        // state.
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            const GameObject* child = object.Child(i);
            if (child->ActiveSelf() && !child->IsDestroyPending()) children.push_back(AddNode(*child));
        }
        model.nodes[static_cast<std::size_t>(index)].children = std::move(children);
        return index;
    }

    // ---- meshes ----------------------------------------------------------
    void AddRenderer(const GameObject& object, int nodeIndex) {
        const auto* renderer = object.GetComponent<MeshRenderer>();
        // The node stays in the file without a mesh in these cases.
        if (!renderer || !renderer->Enabled() || !renderer->mesh || renderer->mesh->positions.empty()) return;
        const Mesh& mesh = *renderer->mesh;
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer);
        tinygltf::Mesh out;
        out.name = mesh.name.empty() ? object.Name() : mesh.name;
        std::map<std::string, int> attributes;
        attributes["POSITION"] =
            AddAccessor(mesh.positions, kFloat, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        // A stream is exported only when it has one entry per vertex, since all attributes of a
        // primitive must have the same count.
        if (mesh.normals.size() == mesh.positions.size()) {
            std::vector<glm::vec3> normals;
            normals.reserve(mesh.normals.size());
            // glTF demands unit normals, and normalising a zero vector would give NaN, so normals
            // of almost no length become straight up.
            for (const auto& n : mesh.normals)
                normals.push_back(glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec3(0, 1, 0));
            attributes["NORMAL"] =
                AddAccessor(normals, kFloat, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        if (mesh.uvs.size() == mesh.positions.size()) {
            std::vector<glm::vec2> uvs;
            uvs.reserve(mesh.uvs.size());
            for (const auto& uv : mesh.uvs) uvs.push_back({uv.x, 1.0f - uv.y});  // glTF's v runs down
            attributes["TEXCOORD_0"] =
                AddAccessor(uvs, kFloat, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        // Must come before the primitives are made, because it adds JOINTS_0 and WEIGHTS_0 to the
        // attributes they copy. With -1 it has added nothing, and the mesh is written unskinned.
        const int skin = skinned ? AddSkin(*skinned, mesh, attributes) : -1;
        std::vector<std::map<std::string, int>> targets;
        for (const auto& shape : mesh.blendShapes) {
            if (shape.deltaPositions.size() != mesh.positions.size()) continue;
            std::map<std::string, int> target;
            target["POSITION"] = AddAccessor(shape.deltaPositions, kFloat, TINYGLTF_TYPE_VEC3,
                                             TINYGLTF_TARGET_ARRAY_BUFFER, true);
            // Normal deltas need base normals to be added to, so they are dropped when the mesh
            // exports none.
            if (shape.deltaNormals.size() == mesh.positions.size() && attributes.contains("NORMAL"))
                target["NORMAL"] =
                    AddAccessor(shape.deltaNormals, kFloat, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
            targets.push_back(std::move(target));
        }
        // Weights, target names and weight animation all refer to shapes by position. With shape 1
        // of three left out, the values for shape 2 would move the wrong target.
        if (targets.size() != mesh.blendShapes.size()) targets.clear();  // all or none, by index
        for (std::size_t sub = 0; sub < mesh.subMeshes.size(); ++sub) {
            // Sub-meshes without a material or without indices are not exported.
            if (sub >= renderer->materials.size() || !renderer->materials[sub] || mesh.subMeshes[sub].empty())
                continue;
            // All primitives share the same vertex accessors and differ only in indices and
            // material.
            tinygltf::Primitive primitive;
            primitive.attributes = attributes;
            primitive.targets = targets;
            primitive.mode = TINYGLTF_MODE_TRIANGLES;
            primitive.material = MaterialIndex(*renderer->materials[sub]);
            primitive.indices = Indices(mesh.subMeshes[sub], mesh.positions.size());
            out.primitives.push_back(std::move(primitive));
        }
        // Leaving here also keeps the node out of meshNodes, so weight channels for it are dropped
        // later.
        if (out.primitives.empty()) return;
        auto& node = model.nodes[static_cast<std::size_t>(nodeIndex)];
        if (!targets.empty()) {
            std::vector<double> weights;
            // Engine weights are percentages: 50 becomes 0.5, and 150 is held at 1. A renderer
            // that is not skinned has no weights to ask for and starts at 0.
            for (int i = 0; i < static_cast<int>(targets.size()); ++i)
                weights.push_back(skinned ? std::clamp(skinned->GetBlendShapeWeight(i) / 100.0, 0.0, 1.0)
                                          : 0.0);
            node.weights = weights;
            out.weights = weights;
            // "targetNames" in the mesh extras is where GltfMeshReader looks for the shape names,
            // so they survive an export and a load.
            out.extras =
                tinygltf::Value(tinygltf::Value::Object{{"targetNames", tinygltf::Value(ShapeNames(mesh))}});
        }
        model.meshes.push_back(std::move(out));
        node.mesh = static_cast<int>(model.meshes.size() - 1);
        node.skin = skin;
        // Stored even when the count is 0; AddChannel treats that the same as no entry.
        meshNodes[nodeIndex] = static_cast<int>(targets.size());
    }

    static tinygltf::Value::Array ShapeNames(const Mesh& mesh) {
        tinygltf::Value::Array names;
        for (const auto& shape : mesh.blendShapes) names.emplace_back(shape.name);
        return names;
    }

    // Copies whole triangles whose three indices are all in range and returns the accessor. A
    // single bad index drops its triangle rather than the mesh, and one or two indices left over
    // at the end are ignored.
    int Indices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
        std::vector<std::uint32_t> kept;
        kept.reserve(indices.size());
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            if (indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount)
                kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        // With at most 65535 vertices the largest index is 65534, so 16 bits suffice and the value
        // 65535, which glTF reserves for primitive restart, cannot occur.
        if (vertexCount <= 0xFFFF) {
            std::vector<std::uint16_t> small(kept.begin(), kept.end());
            while (small.size() * 2 % 4 != 0) small.push_back(0);
            const int accessor = AddAccessor(small, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                             TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            // The accessor counted the padding too. Three triangles give 9 indices, padded to 10
            // to fill 20 bytes, and the count goes back to 9.
            model.accessors[static_cast<std::size_t>(accessor)].count = kept.size();
            return accessor;
        }
        return AddAccessor(kept, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                           TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }

    // A skin when every bone is written; otherwise the mesh stays in its bind pose.
    int AddSkin(const SkinnedMeshRenderer& renderer, const Mesh& mesh,
                std::map<std::string, int>& attributes) {
        // Every vertex needs its joints and weights, and every bone a bind pose; more poses than
        // bones are accepted and cut below.
        if (renderer.bones.empty() || mesh.boneIndices.size() != mesh.positions.size() ||
            mesh.boneWeights.size() != mesh.positions.size() || mesh.bindPoses.size() < renderer.bones.size())
            return -1;
        tinygltf::Skin skin;
        for (const auto& bone : renderer.bones) {
            // One missing bone gives up the whole skin. Leaving it out would shift the numbers of
            // the joints after it, which boneIndices refer to. Nothing has been added to the model
            // or to the attributes by this point.
            const auto it = bone ? nodeOf.find(bone.Get()) : nodeOf.end();
            if (it == nodeOf.end()) return -1;
            skin.joints.push_back(it->second);
        }
        const auto jointCount = static_cast<std::uint32_t>(skin.joints.size());
        // These defaults bind a vertex fully to joint 0, and are what a vertex without usable
        // weights keeps.
        std::vector<glm::u16vec4> joints(mesh.positions.size(), glm::u16vec4(0));
        std::vector<glm::vec4> weights(mesh.positions.size(), glm::vec4(1, 0, 0, 0));
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            // Influences with a negative weight or a joint past the skin are cleared, and the rest
            // is scaled to a sum of 1, as glTF requires. Weights 0.6, 0.2, 0.2, 0 whose third
            // joint is out of range become 0.6, 0.2, 0, 0 with a sum of 0.8, and are written as
            // 0.75, 0.25, 0, 0.
            glm::vec4 w = mesh.boneWeights[v];
            for (int i = 0; i < 4; ++i)
                if (mesh.boneIndices[v][i] >= jointCount || w[i] < 0.0f) w[i] = 0.0f;
            const float sum = w.x + w.y + w.z + w.w;
            if (sum <= 0.0f) continue;  // unweighted: follows the first joint
            // Slots without weight keep joint 0, so no index out of range reaches the file.
            for (int i = 0; i < 4; ++i)
                if (w[i] > 0.0f) joints[v][i] = static_cast<std::uint16_t>(mesh.boneIndices[v][i]);
            weights[v] = w / sum;
        }
        attributes["JOINTS_0"] = AddAccessor(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                             TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
        attributes["WEIGHTS_0"] =
            AddAccessor(weights, kFloat, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
        // The skin must have one matrix per joint, so poses past the last bone are left off.
        std::vector<glm::mat4> inverseBinds(mesh.bindPoses.begin(), mesh.bindPoses.begin() + jointCount);
        skin.inverseBindMatrices = AddAccessor(inverseBinds, kFloat, TINYGLTF_TYPE_MAT4, 0);
        model.skins.push_back(std::move(skin));
        return static_cast<int>(model.skins.size() - 1);
    }

    // ---- materials -------------------------------------------------------
    int MaterialIndex(const Material& material) {
        // Materials are recognised by address, so sub-meshes and renderers that share a material
        // share one glTF material and its texture.
        if (const auto it = materialOf.find(&material); it != materialOf.end()) return it->second;
        tinygltf::Material out;
        out.name = material.Name();
        const glm::vec4 colour = material.HasColor("_Color") ? material.GetColor("_Color") : glm::vec4(1.0f);
        out.pbrMetallicRoughness.baseColorFactor = {colour.r, colour.g, colour.b, colour.a};
        // glTF defaults to fully metallic, which would look dark in other viewers; these values
        // give a matt surface instead.
        out.pbrMetallicRoughness.metallicFactor = 0.0;
        out.pbrMetallicRoughness.roughnessFactor = 0.9;
        out.doubleSided = true;  // the renderer draws both faces
        // The cutoff is tested first, so a material with both a cutoff and a translucent colour is
        // written as MASK. Without either, alphaMode keeps its default, which is opaque.
        if (material.HasFloat("_Cutoff") && material.GetFloat("_Cutoff") > 0.0f) {
            out.alphaMode = "MASK";
            out.alphaCutoff = material.GetFloat("_Cutoff");
        } else if ((material.HasFloat("_Transparent") && material.GetFloat("_Transparent") == 1.0f) ||
                   colour.a < 1.0f) {
            out.alphaMode = "BLEND";
        }
        if (const int texture = TextureIndex(material); texture >= 0)
            out.pbrMetallicRoughness.baseColorTexture.index = texture;
        model.materials.push_back(std::move(out));
        const int index = static_cast<int>(model.materials.size() - 1);
        materialOf[&material] = index;
        return index;
    }

    // The image's pixels are made and encoded later, all images at once
    // (EncodeImages); the material only needs its index now.
    int TextureIndex(const Material& material) {
        // Returns the index of a glTF texture, or -1 when the material has nothing to show as one.
        // A plain diffuse texture is exported as it is; other combinations are baked into one
        // image for this material.
        if (!ToonTextureBaker::HasTextures(material)) return -1;
        const Texture* plain =
            ToonTextureBaker::IsPlainDiffuse(material) ? material.GetTexture("_Diffuse").get() : nullptr;
        // Materials with the same plain diffuse texture share its image and so encode it once.
        // Each still gets its own glTF texture entry. Baked images are not shared this way,
        // because they depend on the whole material.
        if (plain)
            if (const auto it = imageOf.find(plain); it != imageOf.end())
                return AddTexture(it->second, plain->repeat);
        tinygltf::Image image;
        image.name = material.Name();
        image.mimeType = "image/png";
        model.images.push_back(std::move(image));
        const int index = static_cast<int>(model.images.size() - 1);
        // The queued functions hold a raw pointer or a reference, so the texture and the material
        // must stay alive and unchanged until EncodeImages has run them.
        if (plain) {
            imageOf[plain] = index;
            pending.push_back({index, material.Name(), [plain] {
                                   return std::optional<platform::ImageData>(
                                       {plain->Width(), plain->Height(), plain->Pixels()});
                               }});
        } else {
            pending.push_back(
                {index, material.Name(), [&material]() -> std::optional<platform::ImageData> {
                     auto baked = ToonTextureBaker::Bake(material);
                     if (!baked) return std::nullopt;
                     return platform::ImageData{baked->width, baked->height, std::move(baked->rgba)};
                 }});
        }
        // A baked image is given repeat wrapping, as there is no single source texture to take the
        // setting from.
        return AddTexture(index, plain ? plain->repeat : true);
    }

    // Bakes and PNG encoding are most of an export's time and touch only
    // pixels, so they run side by side; the main thread waits for them
    // (nothing else runs meanwhile) and puts the files in in image order.
    void EncodeImages() {
        // What a job hands back: the PNG bytes, or the reason why there are none. Jobs report
        // through this rather than write to problem, which is shared.
        struct Encoded {
            std::optional<std::vector<std::byte>> png;
            std::string why;
        };
        std::vector<std::future<Encoded>> jobs;
        // Each job keeps a reference to its entry, so pending must not grow or shrink until all of
        // them are done. The async policy asks for a thread per image instead of running the work
        // at get().
        for (auto& job : pending)
            jobs.push_back(std::async(std::launch::async, [&job] {
                Encoded out;
                const auto pixels = job.pixels();
                if (!pixels)
                    out.why = "nothing to bake";
                else
                    out.png = platform::EncodePngFast(*pixels, out.why);
                return out;
            }));
        for (std::size_t i = 0; i < pending.size(); ++i) {
            // Waits for this job. Going by position rather than by who finishes first makes the
            // order of images in the buffer the same on every run.
            const Encoded encoded = jobs[i].get();
            if (!encoded.png) {
                // The loop goes on after a failure so that all results are collected; with several
                // failures the last message is the one that remains. Any message makes Build
                // return false.
                problem = "the texture of material \"" + pending[i].material +
                          "\" cannot be encoded: " + encoded.why;
                continue;
            }
            // The view is added here and not in the job, because AddView changes the shared
            // buffer.
            model.images[static_cast<std::size_t>(pending[i].image)].bufferView =
                AddView(encoded.png->data(), encoded.png->size(), 0);
        }
    }

    // Adds a texture that pairs an image with one of two samplers. Each sampler is made on first
    // use and its index kept in samplers, with repeat as the subscript: 0 for clamping, 1 for
    // repeating.
    int AddTexture(int image, bool repeat) {
        const int wrap = repeat ? TINYGLTF_TEXTURE_WRAP_REPEAT : TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        if (samplers[repeat] < 0) {
            tinygltf::Sampler sampler;
            sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
            sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
            sampler.wrapS = sampler.wrapT = wrap;
            model.samplers.push_back(sampler);
            samplers[repeat] = static_cast<int>(model.samplers.size() - 1);
        }
        tinygltf::Texture texture;
        texture.source = image;
        texture.sampler = samplers[repeat];
        model.textures.push_back(texture);
        return static_cast<int>(model.textures.size() - 1);
    }

    // ---- animation -------------------------------------------------------
    void AddAnimation(const GameObject& root) {
        // Gathers what all enabled animators below the root are playing into one glTF animation.
        // From each it takes the current state of the first layer only; other states and layers
        // are not exported. The animation is named after the first state found that has a clip.
        tinygltf::Animation animation;
        std::map<std::pair<int, std::string>, bool> driven;
        for (const auto* animator : root.GetComponentsInChildren<Animator>()) {
            if (!animator->Enabled() || animator->layers.empty()) continue;
            const auto& layer = animator->layers.front();
            const auto state = std::ranges::find(layer.states, layer.current, &Animator::State::name);
            if (state == layer.states.end() || !state->clip) continue;
            if (animation.name.empty()) animation.name = state->name;
            for (const auto& channel : state->clip->channels) {
                // Channel paths are relative to the animator's object, and an empty path means
                // that object itself. Targets that do not exist or were not written as nodes are
                // skipped.
                const GameObject* target = channel.path.empty()
                                               ? &animator->GetGameObject()
                                               : animator->GetGameObject().Find(channel.path);
                const auto node = target ? nodeOf.find(target) : nodeOf.end();
                if (node == nodeOf.end()) continue;
                AddChannel(animation, driven, node->second, channel);
            }
        }
        // glTF does not allow an animation without channels, so an empty one is left out.
        if (!animation.channels.empty()) model.animations.push_back(std::move(animation));
    }

    // Writes one channel with its sampler, or drops it silently when its data would make the file
    // invalid. The checks come before any accessor is added, so a dropped channel leaves no trace
    // in the buffer.
    void AddChannel(tinygltf::Animation& animation, std::map<std::pair<int, std::string>, bool>& driven,
                    int node, const AnimationChannel& channel) {
        // Both tables are indexed by the value of AnimationChannel::Property and must follow its
        // order. The width 0 for weights is replaced below by the shape count of the node's mesh.
        static constexpr std::string_view kPaths[] = {"translation", "rotation", "scale", "weights"};
        static constexpr std::size_t kWidths[] = {3, 4, 3, 0};
        const auto property = static_cast<std::size_t>(channel.property);
        std::size_t width = kWidths[property];
        if (channel.property == AnimationChannel::Property::Weights) {
            const auto it = meshNodes.find(node);
            if (it == meshNodes.end() || it->second == 0) return;
            width = static_cast<std::size_t>(it->second);
        }
        // There must be one full set of values per key: a mesh with 5 shapes and 10 keys needs 50
        // values.
        if (channel.times.empty() || channel.values.size() != channel.times.size() * width) return;
        // Comparing with less_equal also refuses equal neighbours, so 0, 0.5, 0.5 is dropped. glTF
        // needs strictly increasing times.
        if (!std::ranges::is_sorted(channel.times, std::less_equal<>{})) return;
        const std::string path(kPaths[property]);
        // glTF allows one channel per node and property, so the first one wins, for example when
        // two animators drive the same object. It is recorded only after the checks above, so a
        // channel that was dropped does not block a good one.
        if (!driven.emplace(std::pair{node, path}, true).second) return;
        std::vector<float> values = channel.values;
        // Rotations in glTF have to be unit quaternions. They are stored as x, y, z, w, and the
        // order does not matter for normalising. The copy keeps the clip itself unchanged.
        if (channel.property == AnimationChannel::Property::Rotation)
            for (std::size_t i = 0; i + 3 < values.size(); i += 4) {
                const glm::vec4 q =
                    glm::normalize(glm::vec4(values[i], values[i + 1], values[i + 2], values[i + 3]));
                std::memcpy(&values[i], &q, sizeof q);
            }
        tinygltf::AnimationSampler sampler;
        sampler.input = AddAccessor(channel.times, kFloat, TINYGLTF_TYPE_SCALAR, 0, true);
        // Weights are tested before the width, because a mesh with four shapes also has width 4
        // but must be written as scalars, not as VEC4.
        sampler.output =
            AddAccessor(values, kFloat,
                        channel.property == AnimationChannel::Property::Weights ? TINYGLTF_TYPE_SCALAR
                        : width == 4                                            ? TINYGLTF_TYPE_VEC4
                                                                                : TINYGLTF_TYPE_VEC3,
                        0);
        // Every interpolation other than Step is written as linear.
        sampler.interpolation =
            channel.interpolation == AnimationChannel::Interpolation::Step ? "STEP" : "LINEAR";
        animation.samplers.push_back(sampler);
        tinygltf::AnimationChannel out;
        out.sampler = static_cast<int>(animation.samplers.size() - 1);
        out.target_node = node;
        out.target_path = path;
        animation.channels.push_back(out);
    }

    // The caller's string, which must outlive the builder.
    std::string& problem;
    std::vector<std::pair<const GameObject*, int>> nodes;  // in node order
    // Holds exactly the objects that were written, so a failed lookup means that the object is not
    // in the file.
    std::map<const GameObject*, int> nodeOf;
    std::map<int, int> meshNodes;  // node: its mesh's blend-shape count
    std::map<const Material*, int> materialOf;
    // Only plain diffuse textures are entered here.
    std::map<const Texture*, int> imageOf;
    // Sampler index by wrap mode, -1 until one is needed.
    int samplers[2] = {-1, -1};
    struct PendingImage {
        // Position in model.images. The entry there exists already and gets its bufferView once
        // the PNG is stored.
        int image = -1;
        std::string material;
        // Called on a worker thread, so it may only read. It returns nothing when there is nothing
        // to bake.
        std::function<std::optional<platform::ImageData>()> pixels;
    };
    std::vector<PendingImage> pending;
};

}  // namespace

// The string should be empty on entry, as text already in it makes the export count as failed.
std::optional<GltfWriter::Result> GltfWriter::Write(const GameObject& root, std::string& problem) {
    Builder builder(problem);
    if (!builder.Build(root)) return std::nullopt;
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    // The last two arguments turn off indented JSON and choose the binary container, which carries
    // the buffer in the same stream.
    if (!writer.WriteGltfSceneToStream(&builder.model, stream, false, true)) {
        problem = "the file could not be written";
        return std::nullopt;
    }
    const std::string text = stream.str();
    Result result;
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    // Copied by size, because binary data contains zero bytes.
    result.bytes.assign(bytes, bytes + text.size());
    const auto& m = builder.model;
    result.counts = {m.nodes.size(), m.meshes.size(), m.materials.size(), m.images.size(),
                     m.animations.size()};
    return result;
}

}  // namespace engine
