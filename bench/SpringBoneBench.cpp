// Spring bones: one frame at 30 frames per second (two steps at the default
// rate) of a model's worth of chains against the body's colliders.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model/PhysicalBone.h"
#include "app/model/PhysicalBoneCollider.h"
#include "app/model/PhysicalBoneManager.h"
#include "app/model/PhysicalBoneWindZone.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"

namespace {

using vestiqora::PhysicalBone;
using vestiqora::PhysicalBoneCollider;
using vestiqora::PhysicalBoneManager;

// The workload is 6 x 6 = 36 bones against 8 colliders. The label of the frame benchmark is built
// from these constants, so it follows a change, but timings taken at different sizes cannot be
// compared.
constexpr int kChains = 6;
constexpr int kBonesPerChain = 6;
constexpr int kColliders = 8;

// A swaying model: kChains chains of kBonesPerChain bones round a head,
// kColliders body colliders (spheres, capsules and boxes), a wind zone.
class Model {
public:
    Model() : store(std::filesystem::temp_directory_path()), host(store, clock) {
        host.GetTime().targetFrameRate = 30;
        auto& body = host.CreateObject("Body");
        auto& hair = body.CreateChild("Hair");
        // Must come before the two loops below: AddCollider and AddChain both register through
        // this pointer, which is null until here.
        manager = &hair.AddComponent<PhysicalBoneManager>();
        for (int c = 0; c < kColliders; ++c) AddCollider(body, c);
        for (int c = 0; c < kChains; ++c) AddChain(hair, c);
        host.CreateObject("Wind").AddComponent<vestiqora::PhysicalBoneWindZone>();
        manager->receiveWind = true;
        host.RunFrames(3);
        // The local reference hides the member of the same name, hence this->. Frame()
        // dereferences the member.
        this->body = &body;
    }

    void Frame() {
        // Time is counted in frames, not read from a clock, so each run sees the same motion: call
        // 30 gives t = 1 and x = 0.2 * sin(2), about 0.18. The move comes before RunFrame so that
        // this frame already reacts to it.
        const float t = static_cast<float>(++frames) / 30.0f;
        body->GetTransform().SetPosition({0.2f * std::sin(2.0f * t), 0.0f, 0.1f * std::cos(3.0f * t)});
        host.RunFrame();
    }

    std::vector<PhysicalBone*> chains;
    PhysicalBoneManager* manager = nullptr;

private:
    void AddCollider(engine::GameObject& body, int index) {
        auto& object = body.CreateChild("Collider" + std::to_string(index));
        const float angle = 6.2831853f * static_cast<float>(index) / kColliders;
        object.GetTransform().SetLocalPosition(
            {0.12f * std::cos(angle), -0.15f - 0.05f * (index % 3), 0.12f * std::sin(angle)});
        auto& collider = object.AddComponent<PhysicalBoneCollider>();
        // Cycles through the enum values 0, 1 and 2, so 8 colliders split 3, 3 and 2. Radius,
        // length and size are all set whatever the shape, which spares a branch per shape.
        collider.shape = static_cast<PhysicalBoneCollider::Shape>(index % 3);
        collider.radius = 0.06f;
        collider.length = 0.15f;
        collider.size = glm::vec3(0.1f);
        manager->addGlobalCollider(&collider);
    }

    void AddChain(engine::GameObject& hair, int index) {
        auto& root = hair.CreateChild("Strand" + std::to_string(index));
        const float angle = 6.2831853f * static_cast<float>(index) / kChains;
        root.GetTransform().SetLocalPosition({0.1f * std::cos(angle), 0.0f, 0.1f * std::sin(angle)});
        engine::GameObject* parent = &root;
        // The parent moves down with each pass, so the bones nest instead of lying side by side.
        // Offsets therefore add up: the sixth bone hangs 6 * 0.05 = 0.3 below the strand's root.
        for (int b = 0; b < kBonesPerChain; ++b) {
            parent = &parent->CreateChild("Bone" + std::to_string(b));
            parent->GetTransform().SetLocalPosition(
                {0.01f * std::cos(angle), -0.05f, 0.01f * std::sin(angle)});
        }
        auto& chain = root.AddComponent<PhysicalBone>();
        chain.gravity = {0.0f, -9.8f, 0.0f};
        chain.rootBone = &root;
        manager->addBoneRoot(&chain);
        chains.push_back(&chain);
    }

    // The host is built from the store and the clock, and members are initialised in declaration
    // order, so these two must stay above it.
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    engine::GameObject* body = nullptr;
    int frames = 0;
};

// The whole frame as the host runs it: collider refresh, wind, both steps.
void BM_SpringBoneFrameAt30Fps(benchmark::State& state) {
    Model model;
    for (auto _ : state) model.Frame();
    state.SetLabel(std::to_string(kChains) + " chains x " + std::to_string(kBonesPerChain) + " bones, " +
                   std::to_string(kColliders) + " colliders");
}
BENCHMARK(BM_SpringBoneFrameAt30Fps);

// The chains' own share: two steps of every chain, no host around them.
void BM_SpringBoneChainsTwoSteps(benchmark::State& state) {
    Model model;
    glm::vec3 force(0.5f, 0.0f, 0.0f);
    for (auto _ : state) {
        // Flipping the sign on each pass (-0.5, then 0.5) keeps the chains swinging instead of
        // settling into one pose. The body stands still here, as Frame() is not called.
        force.x = -force.x;
        for (auto* chain : model.chains)
            chain->DoUpdate(force, model.manager->globalColliders, 2.0f, glm::vec3(0.0f), 1.0f / 60.0f);
    }
}
BENCHMARK(BM_SpringBoneChainsTwoSteps);

}  // namespace
