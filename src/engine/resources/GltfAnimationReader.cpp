/*
 * Converts each glTF animation to one clip, in file order. ReadAll calls Read for each animation,
 * and Read keeps the channels that ReadChannel accepts. ReadChannel has two ways to refuse: it
 * returns false for a channel that can be left out, and throws for broken data, which ends the
 * whole read. The model and the node paths are held by reference and must outlive the reader.
 */
#include "engine/resources/GltfAnimationReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/resources/GltfAccessor.h"

namespace engine {

namespace {

using Property = AnimationChannel::Property;

// Leaves property untouched and returns false for a target path it does not know, so the caller
// can drop the channel.
bool PropertyOf(const std::string& path, Property& property) {
    if (path == "translation")
        property = Property::Translation;
    else if (path == "rotation")
        property = Property::Rotation;
    else if (path == "scale")
        property = Property::Scale;
    else if (path == "weights")
        property = Property::Weights;
    else
        return false;
    return true;
}

// A cubic-spline key is (in-tangent, value, out-tangent): keep the values.
std::vector<float> SplineValues(const std::vector<float>& values, std::size_t keys) {
    if (keys == 0) return {};
    // Values per key, found from the data so that it also suits morph weights: 2 keys with 18
    // floats give 18 / (2 * 3) = 3. Key 1 then keeps floats 12 to 14, past its in-tangent at 9 to
    // 11.
    const std::size_t width = values.size() / (keys * 3);
    std::vector<float> kept;
    kept.reserve(keys * width);
    for (std::size_t k = 0; k < keys; ++k) {
        const auto from = values.begin() + static_cast<std::ptrdiff_t>((k * 3 + 1) * width);
        kept.insert(kept.end(), from, from + static_cast<std::ptrdiff_t>(width));
    }
    return kept;
}

}  // namespace

GltfAnimationReader::GltfAnimationReader(const tinygltf::Model& gltf, const std::vector<std::string>& paths)
    : model(gltf), nodePaths(paths) {}

std::vector<std::shared_ptr<const AnimationClip>> GltfAnimationReader::ReadAll() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const auto& animation : model.animations) clips.push_back(Read(animation));
    return clips;
}

// A clip is returned even when none of its channels could be used.
std::shared_ptr<const AnimationClip> GltfAnimationReader::Read(const tinygltf::Animation& animation) const {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = animation.name;
    for (const auto& source : animation.channels) {
        AnimationChannel channel;
        if (!ReadChannel(animation, source, channel)) continue;
        // The clip lasts as long as its longest channel. Taking back() relies on ReadChannel
        // refusing channels without keys, and on glTF's rule that key times ascend.
        clip->duration = std::max(clip->duration, channel.times.back());
        clip->channels.push_back(std::move(channel));
    }
    return clip;
}

bool GltfAnimationReader::ReadChannel(const tinygltf::Animation& animation,
                                      const tinygltf::AnimationChannel& source,
                                      AnimationChannel& channel) const {
    // A channel without a usable target node is skipped, not treated as an error.
    if (source.target_node < 0 || static_cast<std::size_t>(source.target_node) >= nodePaths.size())
        return false;
    if (!PropertyOf(source.target_path, channel.property)) return false;
    if (source.sampler < 0 || static_cast<std::size_t>(source.sampler) >= animation.samplers.size())
        throw std::runtime_error("animation \"" + animation.name + "\" names a missing sampler");
    const auto& sampler = animation.samplers[static_cast<std::size_t>(source.sampler)];
    channel.path = nodePaths[static_cast<std::size_t>(source.target_node)];
    // Everything other than STEP becomes linear, including CUBICSPLINE, whose tangents are removed
    // below.
    channel.interpolation = sampler.interpolation == "STEP" ? AnimationChannel::Interpolation::Step
                                                            : AnimationChannel::Interpolation::Linear;
    channel.times = GltfAccessor(model, sampler.input).Floats();
    channel.values = GltfAccessor(model, sampler.output).Floats();
    if (sampler.interpolation == "CUBICSPLINE")
        channel.values = SplineValues(channel.values, channel.times.size());
    // Must come before the checks below, which divide by the number of keys.
    if (channel.times.empty()) return false;
    // The fewest values a key can have. Morph weights have one per target, so 1 is only their
    // lower bound.
    const std::size_t width = channel.property == Property::Rotation  ? 4
                              : channel.property == Property::Weights ? 1
                                                                      : 3;
    // 5 rotation keys need at least 20 floats. The remainder test makes every key equally wide: 10
    // weights over 5 keys are 2 targets, while 11 would be refused.
    if (channel.values.size() < channel.times.size() * width ||
        channel.values.size() % channel.times.size() != 0)
        throw std::runtime_error("animation \"" + animation.name + "\" has fewer values than keys");
    return true;
}

}  // namespace engine
