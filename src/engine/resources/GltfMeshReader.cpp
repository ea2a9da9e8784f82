/*
 * Flattens the triangle primitives of one glTF mesh into a single set of vertex streams with one
 * index list per primitive. Read sizes the blend shapes, appends the primitives one after another,
 * then adds bind poses and shape names. While appending, every stream grows by the same vertex
 * count, with zeros where a primitive lacks an attribute, so one index is valid in all of them.
 * Flags record which attributes really occurred, and DropAbsentStreams uses them at the end to
 * clear streams made of nothing but filler. Data that does not fit together throws.
 */
#include "engine/resources/GltfMeshReader.h"

#include <tiny_gltf.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "codec/Json.h"
#include "engine/render/Mesh.h"
#include "engine/resources/GltfAccessor.h"

namespace engine {

namespace {

// Attribute accessor of a primitive or morph target, -1 when absent.
int AttributeOf(const std::map<std::string, int>& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? -1 : it->second;
}

// Adds exactly the given number of vertices to out, zeros when the accessor is -1, so that streams
// stay parallel. An accessor may be wider than V: with four components read into a vec3, vertex 2
// takes values 8 to 10 and skips 11. Fewer components or another count throws.
template <class V>
void AppendVectors(std::vector<V>& out, const tinygltf::Model& model, int accessor, std::size_t vertices) {
    if (accessor < 0) {
        out.resize(out.size() + vertices, V(0));
        return;
    }
    const GltfAccessor read(model, accessor);
    if (read.Count() != vertices || read.Components() < V::length())
        throw std::runtime_error("accessor " + std::to_string(accessor) +
                                 " does not match the vertex count or type");
    const auto values = read.Floats();
    const auto width = static_cast<std::size_t>(read.Components());
    for (std::size_t i = 0; i < vertices; ++i) {
        V v(0);
        for (glm::length_t c = 0; c < V::length(); ++c)
            v[c] = values[i * width + static_cast<std::size_t>(c)];
        out.push_back(v);
    }
}

}  // namespace

GltfMeshReader::GltfMeshReader(const tinygltf::Model& gltf, int mesh, int skin)
    : model(gltf), meshIndex(mesh), skinIndex(skin) {}

GltfMeshReader::Result GltfMeshReader::Read() {
    // The at() call throws when the mesh index is out of range.
    const auto& source = model.meshes.at(static_cast<std::size_t>(meshIndex));
    result.mesh = std::make_shared<Mesh>();
    result.mesh->name = source.name;
    // The primitive with the most targets sets the number of shapes. They must exist before the
    // first AppendPrimitive, because AppendTargets fills the shapes that are there and adds none.
    std::size_t shapes = 0;
    for (const auto& primitive : source.primitives) shapes = std::max(shapes, primitive.targets.size());
    result.mesh->blendShapes.resize(shapes);
    for (const auto& primitive : source.primitives) AppendPrimitive(primitive);
    ReadBindPoses();
    NameBlendShapes();
    DropAbsentStreams();
    // The result is moved out, so a reader serves for one Read.
    return std::move(result);
}

void GltfMeshReader::AppendPrimitive(const tinygltf::Primitive& primitive) {
    // Points and lines have no use in a character; only triangle lists are drawn.
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) return;
    const int positions = AttributeOf(primitive.attributes, "POSITION");
    // Skipped primitives return before anything is appended, which keeps subMeshes and materials
    // the same length.
    if (positions < 0) return;
    auto& mesh = *result.mesh;
    // Taken before the positions grow: it is the number of vertices of earlier primitives, added
    // to each index below.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const std::size_t vertices = GltfAccessor(model, positions).Count();
    AppendVectors(mesh.positions, model, positions, vertices);

    const int normals = AttributeOf(primitive.attributes, "NORMAL");
    const int uvs = AttributeOf(primitive.attributes, "TEXCOORD_0");
    const int joints = AttributeOf(primitive.attributes, "JOINTS_0");
    const int weights = AttributeOf(primitive.attributes, "WEIGHTS_0");
    // One primitive with the attribute is enough to keep the stream for the whole mesh.
    hasNormals |= normals >= 0;
    hasUvs |= uvs >= 0;
    hasSkin |= joints >= 0 && weights >= 0;
    AppendVectors(mesh.normals, model, normals, vertices);
    // Only the coordinates added by this primitive are flipped; starting at 0 would flip the
    // earlier ones again.
    const std::size_t firstUv = mesh.uvs.size();
    AppendVectors(mesh.uvs, model, uvs, vertices);
    // glTF measures v from the top of the image; our textures are sampled
    // with v from the bottom, as the tables' tiling offsets are.
    if (uvs >= 0)
        for (std::size_t i = firstUv; i < mesh.uvs.size(); ++i) mesh.uvs[i].y = 1.0f - mesh.uvs[i].y;
    // Joints and weights count only as a pair. If either is missing, both streams get zeros.
    AppendVectors(mesh.boneWeights, model, joints >= 0 ? weights : -1, vertices);
    if (joints >= 0 && weights >= 0) {
        const GltfAccessor read(model, joints);
        if (read.Count() != vertices || read.Components() != 4)
            throw std::runtime_error("accessor " + std::to_string(joints) +
                                     " does not hold four joints a vertex");
        const auto values = read.UInts();
        for (std::size_t i = 0; i < vertices; ++i)
            mesh.boneIndices.emplace_back(values[i * 4], values[i * 4 + 1], values[i * 4 + 2],
                                          values[i * 4 + 3]);
    } else {
        mesh.boneIndices.resize(mesh.boneIndices.size() + vertices, glm::uvec4(0));
    }
    AppendTargets(primitive, vertices);

    std::vector<std::uint32_t> indices;
    if (primitive.indices >= 0) {
        indices = GltfAccessor(model, primitive.indices).UInts();
    } else {
        // A primitive without indices draws its vertices in order, so it gets the list 0, 1, 2 and
        // so on.
        indices.resize(vertices);
        for (std::size_t i = 0; i < vertices; ++i) indices[i] = static_cast<std::uint32_t>(i);
    }
    for (auto& index : indices) {
        // The check uses the index within the primitive, before the shift. After a first primitive
        // of 100 vertices, index 5 of the second becomes 105.
        if (index >= vertices)
            throw std::runtime_error("mesh " + std::to_string(meshIndex) + " has an index past its vertices");
        index += base;
    }
    // Cuts an incomplete last triangle: 8 indices become 6.
    indices.resize(indices.size() - indices.size() % 3);
    mesh.subMeshes.push_back(std::move(indices));
    result.materials.push_back(primitive.material);
}

void GltfMeshReader::AppendTargets(const tinygltf::Primitive& primitive, std::size_t vertices) {
    auto& shapes = result.mesh->blendShapes;
    // Goes over all shapes of the mesh, not just this primitive's targets. A primitive with one
    // target in a mesh with three shapes adds zero deltas to the other two, so each shape covers
    // every vertex.
    for (std::size_t t = 0; t < shapes.size(); ++t) {
        static const std::map<std::string, int> none;
        const auto& target = t < primitive.targets.size() ? primitive.targets[t] : none;
        const int normals = AttributeOf(target, "NORMAL");
        hasTargetNormals |= normals >= 0;
        AppendVectors(shapes[t].deltaPositions, model, AttributeOf(target, "POSITION"), vertices);
        AppendVectors(shapes[t].deltaNormals, model, normals, vertices);
    }
}

void GltfMeshReader::ReadBindPoses() {
    if (skinIndex < 0) return;
    const auto& skin = model.skins.at(static_cast<std::size_t>(skinIndex));
    auto& poses = result.mesh->bindPoses;
    // One pose per joint. Identity is what glTF prescribes when a skin has no inverse bind
    // matrices, so the early return below leaves valid poses.
    poses.assign(skin.joints.size(), glm::mat4(1.0f));
    if (skin.inverseBindMatrices < 0) return;
    const GltfAccessor read(model, skin.inverseBindMatrices);
    if (read.Components() != 16 || read.Count() < skin.joints.size())
        throw std::runtime_error("skin " + std::to_string(skinIndex) + " has too few inverse bind matrices");
    const auto values = read.Floats();
    // Both glTF and glm store matrices by column, so the translation of joint 1 is read from
    // values 28 to 30 (16 + 3 * 4 + row).
    for (std::size_t j = 0; j < poses.size(); ++j)
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                poses[j][column][row] = values[j * 16 + static_cast<std::size_t>(column * 4 + row)];
}

void GltfMeshReader::NameBlendShapes() {
    const auto& source = model.meshes.at(static_cast<std::size_t>(meshIndex));
    auto& shapes = result.mesh->blendShapes;
    std::string error;
    // Extras that do not parse become JSON null, for which names stays at end().
    const auto extras = vestiqora::codec::ParseJson(source.extras_json_string, error).value_or(nullptr);
    const auto names = extras.is_object() ? extras.find("targetNames") : extras.end();
    // Each name is checked on its own, so a short list or an entry that is not a string only
    // affects that shape: the third one is then called "Shape2".
    for (std::size_t t = 0; t < shapes.size(); ++t) {
        const bool named =
            names != extras.end() && names->is_array() && t < names->size() && (*names)[t].is_string();
        shapes[t].name = named ? (*names)[t].get<std::string>() : "Shape" + std::to_string(t);
    }
}

// Has to run after the last primitive, when the flags are final. An empty stream tells users of
// the mesh that the attribute is absent, while a stream kept for one primitive still holds zeros
// for the others.
void GltfMeshReader::DropAbsentStreams() {
    auto& mesh = *result.mesh;
    if (!hasNormals) mesh.normals.clear();
    if (!hasUvs) mesh.uvs.clear();
    if (!hasSkin) {
        mesh.boneIndices.clear();
        mesh.boneWeights.clear();
    }
    if (!hasTargetNormals)
        for (auto& shape : mesh.blendShapes) shape.deltaNormals.clear();
}

}  // namespace engine
