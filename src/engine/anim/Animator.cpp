/*
 * Advances the playing state of each layer and writes the resulting pose to scene objects. Play
 * picks a state and its start time, Update moves the layer times on, and Evaluate hands each
 * playing state to ApplyState. There every channel is sampled at the layer's time, mixed with the
 * matching channel of the blend clip if there is one, and applied to the object its path leads to.
 * Layer times are kept in seconds within the clip, and Wrapped brings them back into range after
 * each change.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"

namespace engine {

namespace {

using Property = AnimationChannel::Property;

// One channel's value at one time.
struct Sample {
    glm::vec3 vector{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<float> weights;
};

// Floats per key. Weights channels don't store their shape count, so it is derived: 6 values over
// 2 keys give 3 shapes. This divides by the number of keys, so times must not be empty.
std::size_t WidthOf(const AnimationChannel& channel) {
    switch (channel.property) {
        case Property::Rotation:
            return 4;
        case Property::Weights:
            return channel.values.size() / channel.times.size();
        default:
            return 3;
    }
}

// Expects a channel that passed Playable and a key below times.size(); the pointer arithmetic is
// not checked here.
Sample KeyValue(const AnimationChannel& channel, std::size_t key) {
    const std::size_t width = WidthOf(channel);
    const float* v = channel.values.data() + key * width;
    Sample sample;
    if (channel.property == Property::Rotation)
        sample.rotation = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));  // stored x, y, z, w
    else if (channel.property == Property::Weights)
        sample.weights.assign(v, v + width);
    else
        sample.vector = glm::vec3(v[0], v[1], v[2]);
    return sample;
}

// Both callers pass t within 0..1. Starting from a copy of a means that blend shapes b doesn't
// have keep a's weight.
Sample Mix(const Sample& a, const Sample& b, Property property, float t) {
    Sample mixed = a;
    if (property == Property::Rotation) {
        mixed.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    } else if (property == Property::Weights) {
        for (std::size_t i = 0; i < mixed.weights.size() && i < b.weights.size(); ++i)
            mixed.weights[i] = a.weights[i] + (b.weights[i] - a.weights[i]) * t;
    } else {
        mixed.vector = glm::mix(a.vector, b.vector, t);
    }
    return mixed;
}

// Needs times in ascending order. Before the first key and after the last one the end values are
// held.
Sample SampleAt(const AnimationChannel& channel, float time) {
    const auto& times = channel.times;
    if (times.size() == 1 || time <= times.front()) return KeyValue(channel, 0);
    if (time >= times.back()) return KeyValue(channel, times.size() - 1);
    // upper_bound finds the first key later than time, and the returns above keep it between 1 and
    // the last index. With keys at 0, 0.5 and 1, time 0.75 gives next 2, key 1 and t 0.5. A time
    // exactly on a key selects that key, so a Step channel switches right there.
    const auto next =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const std::size_t key = next - 1;
    if (channel.interpolation == AnimationChannel::Interpolation::Step) return KeyValue(channel, key);
    const float span = times[next] - times[key];
    const float t = span > 0.0f ? (time - times[key]) / span : 0.0f;
    return Mix(KeyValue(channel, key), KeyValue(channel, next), channel.property, t);
}

bool Playable(const AnimationChannel& channel) {
    // The empty test must stay first, as WidthOf divides by times.size(). The width test catches
    // Weights channels with fewer values than keys: 3 values over 5 keys round down to width 0.
    return !channel.times.empty() && channel.values.size() >= channel.times.size() * WidthOf(channel) &&
           WidthOf(channel) > 0;
}

// Null means the clip has no playable channel for the same path and property, so there is nothing
// to mix with. Interpolation may differ, since each channel is sampled in its own way before
// mixing.
const AnimationChannel* Counterpart(const AnimationClip& clip, const AnimationChannel& channel) {
    for (const auto& other : clip.channels)
        if (other.path == channel.path && other.property == channel.property && Playable(other))
            return &other;
    return nullptr;
}

void Apply(GameObject& object, Property property, const Sample& sample) {
    auto& transform = object.GetTransform();
    switch (property) {
        case Property::Translation:
            transform.SetLocalPosition(sample.vector);
            break;
        case Property::Rotation:
            transform.SetLocalRotation(sample.rotation);
            break;
        case Property::Scale:
            transform.SetLocalScale(sample.vector);
            break;
        case Property::Weights:
            if (auto* renderer = object.GetComponent<SkinnedMeshRenderer>())
                // Clip weights are 0..1, the renderer's 0..100.
                for (std::size_t i = 0; i < sample.weights.size(); ++i)
                    renderer->SetBlendShapeWeight(static_cast<int>(i), sample.weights[i] * 100.0f);
            break;
    }
}

float DurationOf(const Animator::State& state) { return state.clip ? state.clip->duration : 0.0f; }

// A time within the state's clip: wrapped when it loops, else held at the ends.
float Wrapped(const Animator::State& state, float time) {
    const float duration = DurationOf(state);
    // Also covers a state without a clip, so the lines below can use state.clip, and keeps fmod
    // from dividing by zero.
    if (duration <= 0.0f) return 0.0f;
    if (!state.clip->loop) return std::clamp(time, 0.0f, duration);
    // fmod keeps the sign of time, which is negative when speed runs a clip backwards. For a 2
    // second loop, 5 becomes 1 and -0.5 becomes 1.5. A time equal to the duration becomes 0.
    const float wrapped = std::fmod(time, duration);
    return wrapped < 0.0f ? wrapped + duration : wrapped;
}

}  // namespace

// The first state with the name wins. The pointer leads into layer.states, so it must not be kept
// across changes to that list.
const Animator::State* Animator::FindState(const Layer& layer, std::string_view stateName) const {
    for (const auto& state : layer.states)
        if (state.name == stateName) return &state;
    return nullptr;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return layer >= 0 && layer < LayerCount() &&
           FindState(layers[static_cast<std::size_t>(layer)], stateName);
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // The search ends once layer is set. If no layer has the state, layer stays negative and
    // HasState below refuses it.
    if (layer < 0)
        for (int i = 0; i < LayerCount() && layer < 0; ++i)
            if (HasState(i, stateName)) layer = i;
    if (!HasState(layer, stateName)) return false;
    auto& target = layers[static_cast<std::size_t>(layer)];
    const auto& state = *FindState(target, stateName);
    target.current = state.name;
    // Only the layer's state and time change here; the objects take the new pose at the next
    // Evaluate.
    target.time = Wrapped(state, normalizedTime * DurationOf(state));
    return true;
}

const std::string& Animator::CurrentState(int layer) const {
    // Gives the returned reference something lasting to point to when the layer doesn't exist.
    static const std::string none;
    return layer >= 0 && layer < LayerCount() ? layers[static_cast<std::size_t>(layer)].current : none;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    const auto& played = layers[static_cast<std::size_t>(layer)];
    const auto* state = FindState(played, played.current);
    const float duration = state ? DurationOf(*state) : 0.0f;
    return duration > 0.0f ? played.time / duration : 0.0f;
}

float Animator::GetFloat(std::string_view parameter) const {
    // The map's std::less<> lets a string_view be looked up without building a string. A parameter
    // that was never set reads as 0, which leaves a blend at its main clip.
    auto it = parameters.find(parameter);
    return it == parameters.end() ? 0.0f : it->second;
}

void Animator::Update() {
    const float deltaTime = GetHost().GetTime().deltaTime;
    // A layer whose current state is not found keeps its time and adds nothing to the pose.
    for (auto& layer : layers)
        if (const auto* state = FindState(layer, layer.current))
            layer.time = Wrapped(*state, layer.time + deltaTime * state->speed);
    Evaluate();
}

void Animator::Evaluate() {
    // Later layers override the channels they share with earlier ones.
    for (const auto& layer : layers)
        if (const auto* state = FindState(layer, layer.current)) ApplyState(*state, layer.time);
}

void Animator::ApplyState(const State& state, float time) {
    if (!state.clip) return;
    const AnimationClip* blend = state.blendClip.get();
    const float mix = blend ? std::clamp(GetFloat(state.blendParameter), 0.0f, 1.0f) : 0.0f;
    // Both clips of a blend run through their own length in step.
    const float normalized = state.clip->duration > 0.0f ? time / state.clip->duration : 0.0f;
    // Example: 0.5 s into a 2 s clip is 0.25 of its length, so a 4 s blend clip is sampled at 1 s.
    const float blendTime = blend ? normalized * blend->duration : 0.0f;
    for (const auto& channel : state.clip->channels) {
        if (!Playable(channel)) continue;
        auto* object = Target(channel.path);
        if (!object) continue;
        Sample sample = SampleAt(channel, time);
        // A channel found only in the main clip is applied unmixed.
        if (const auto* other = blend ? Counterpart(*blend, channel) : nullptr)
            sample = Mix(sample, SampleAt(*other, blendTime), channel.property, mix);
        Apply(*object, channel.property, sample);
    }
    if (!blend) return;
    // Second pass for channels only the blend clip has. They are applied as sampled, as the main
    // clip offers no value to mix; those with a counterpart were handled above.
    for (const auto& channel : blend->channels) {
        if (!Playable(channel) || Counterpart(*state.clip, channel)) continue;
        if (auto* object = Target(channel.path))
            Apply(*object, channel.property, SampleAt(channel, blendTime));
    }
}

GameObject* Animator::Target(const std::string& path) {
    if (path.empty()) return &GetGameObject();
    if (auto it = targets.find(path); it != targets.end()) {
        // While the handle still yields an object, the path is not looked up again. Once it yields
        // null, the entry is dropped and the search below runs anew.
        if (auto* cached = it->second.Get()) return cached;
        targets.erase(it);
    }
    auto* found = GetGameObject().Find(path);
    // Misses are not cached, so an object added later under this path is found at a later call.
    if (found) targets.emplace(path, found);
    return found;
}

}  // namespace engine
