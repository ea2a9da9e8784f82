// One animation: keyframed channels that drive objects below the animator's
// object (found by path) or the blend-shape weights of a renderer there.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

struct AnimationChannel {
    enum class Property { Translation, Rotation, Scale, Weights };
    enum class Interpolation { Step, Linear };

    std::string path;  // from the animator's object, "" for itself, "Hips/Spine"
    Property property = Property::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    // Translation/Scale: xyz; Rotation: quaternion xyzw; Weights: one value
    // per blend shape per key.
    std::vector<float> values;
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f;
    bool loop = true;
    std::vector<AnimationChannel> channels;
};

}  // namespace engine
