// Turns one glTF mesh into an engine mesh: one sub-mesh per triangle
// primitive, skin weights with the skin's bind poses, and morph targets as
// blend shapes named from the mesh's "targetNames" extras.
#pragma once

#include <memory>
#include <vector>

namespace tinygltf {
class Model;
struct Primitive;
}  // namespace tinygltf

namespace engine {

struct Mesh;

class GltfMeshReader {
public:
    struct Result {
        std::shared_ptr<Mesh> mesh;
        std::vector<int> materials;  // glTF material of each sub-mesh, -1 for none
    };

    GltfMeshReader(const tinygltf::Model& model, int meshIndex, int skinIndex);

    Result Read();

private:
    void AppendPrimitive(const tinygltf::Primitive& primitive);
    void AppendTargets(const tinygltf::Primitive& primitive, std::size_t vertices);
    void ReadBindPoses();
    void NameBlendShapes();
    void DropAbsentStreams();

    const tinygltf::Model& model;
    int meshIndex;
    int skinIndex;
    Result result;
    bool hasNormals = false, hasUvs = false, hasSkin = false, hasTargetNormals = false;
};

}  // namespace engine
