// Makes animation clips of a glTF file's animations. Channels name their
// node by its path from the model's root; cubic-spline keys keep only their
// values and play as linear.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
struct Animation;
struct AnimationChannel;
}  // namespace tinygltf

namespace engine {

struct AnimationChannel;
struct AnimationClip;

class GltfAnimationReader {
public:
    // nodePaths: the path of each glTF node from the model's root.
    GltfAnimationReader(const tinygltf::Model& model, const std::vector<std::string>& nodePaths);

    std::vector<std::shared_ptr<const AnimationClip>> ReadAll() const;

private:
    std::shared_ptr<const AnimationClip> Read(const tinygltf::Animation& animation) const;
    bool ReadChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& source,
                     AnimationChannel& channel) const;

    const tinygltf::Model& model;
    const std::vector<std::string>& nodePaths;
};

}  // namespace engine
