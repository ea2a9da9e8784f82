// Plays animation states on the objects below its own. States are named
// clips, optionally blended with a second clip by a float parameter (a shoe
// with a flat and a heeled pose blends by "Blend"). Layers are played on top
// of each other, later layers overriding the channels they hold.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

struct AnimationClip;
class GameObject;

class Animator : public Cloneable<Animator> {
public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        // When set, the pose is mix(clip, blendClip, parameter value).
        std::shared_ptr<const AnimationClip> blendClip;
        std::string blendParameter;
        float speed = 1.0f;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::string current;  // state being played, "" for none
        float time = 0.0f;    // seconds into the current state
    };

    std::vector<Layer> layers;

    int LayerCount() const { return static_cast<int>(layers.size()); }
    bool HasState(int layer, std::string_view stateName) const;
    // Plays stateName on layer (-1: the first layer that has it) from
    // normalizedTime (0..1 of the clip). False when no such state exists.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    const std::string& CurrentState(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;

    void SetFloat(std::string_view parameter, float value) { parameters[std::string(parameter)] = value; }
    float GetFloat(std::string_view parameter) const;

    // Applies the current pose now, without advancing time.
    void Evaluate();

    // A copy finds its own objects: the cached ones belong to the original.
    void RemapReferences(const CloneMap&) override { targets.clear(); }

protected:
    // Advances every layer by the frame's time and applies the pose.
    void Update() override;

private:
    const State* FindState(const Layer& layer, std::string_view stateName) const;
    void ApplyState(const State& state, float time);
    // The object a channel drives, by its path from this object.
    GameObject* Target(const std::string& path);

    std::map<std::string, float, std::less<>> parameters;
    std::map<std::string, Handle<GameObject>, std::less<>> targets;
};

}  // namespace engine
