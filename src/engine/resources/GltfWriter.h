// Writes an object and everything active below it as one binary glTF 2.0
// file (.glb) that the loader reads back: one node per object with its
// local transform as it is now (the pose of this frame), one mesh per drawn
// renderer (skinned on its bones, blend shapes with this frame's weights),
// toon materials as PBR ones (_Color as the base colour factor, the texture
// layers baked into the base colour texture, cut-out and transparent
// materials as MASK and BLEND), and the current state of every animator as
// one animation. Outlines, rim and shadow tints have no glTF form and are
// left out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class GltfWriter {
public:
    struct Counts {
        std::size_t nodes = 0, meshes = 0, materials = 0, images = 0, animations = 0;
    };
    struct Result {
        std::vector<std::byte> bytes;
        Counts counts;
    };

    // nullopt with problem set when nothing could be written.
    static std::optional<Result> Write(const GameObject& root, std::string& problem);
};

}  // namespace engine
