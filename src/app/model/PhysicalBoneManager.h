// Runs the spring-bone chains of one item at a fixed rate, whatever the frame
// rate: owns the chain list, the shared colliders, the external force (constant,
// random and wind) and the backlog of simulated time.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "app/model/PhysicalBone.h"
#include "app/model/PhysicalBoneCollider.h"
#include "app/model/PhysicalBoneRandom.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LayoutReader;
}  // namespace engine

namespace vestiqora {

class PhysicalBoneManager : public engine::Cloneable<PhysicalBoneManager> {
public:
    // A frame longer than this is simulated as this long, so that a stall
    // does not turn into a burst of steps (the chains skip the lost time).
    static constexpr float kMaxBacklog = 0.25f;

    std::vector<engine::Handle<PhysicalBone>> boneRoots;
    glm::vec3 force{0.0f};
    glm::vec3 randomForce{0.0f};
    bool receiveWind = true;
    float windZoneScale = 1.0f;
    std::vector<engine::Handle<PhysicalBoneCollider>> globalColliders;
    int solveRate = 60;
    float time = 0.0f;
    float dt = 1.0f / 60.0f;

    void addBoneRoot(PhysicalBone* bone);
    void removeBoneRoot(PhysicalBone* bone);
    void addGlobalCollider(PhysicalBoneCollider* collider);
    void removeGlobalCollider(PhysicalBoneCollider* collider);
    // Appends each of colliders (the body's colliders of the model).
    void AddGlobalColliders(const std::vector<engine::Handle<PhysicalBoneCollider>>& colliders);
    // The summed wind of the scene's active wind zones at this object.
    glm::vec3 getWindZoneForce() const;

    void SetRandomSource(PhysicalBoneRandom::Source source) { random = std::move(source); }

    // Layout fields: "boneRoots" and "globalColliders" (object paths),
    // "force", "randomForce", "receiveWind", "windZoneScale", "solveRate".
    void Read(engine::LayoutReader& reader);
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    // After the animators have posed the bones.
    void LateUpdate() override;

private:
    int TakeDueSteps(float frameTime);
    glm::vec3 FrameForce();

    std::vector<engine::Handle<engine::GameObject>> layoutBoneRoots;
    std::vector<engine::Handle<engine::GameObject>> layoutGlobalColliders;
    PhysicalBoneRandom::Source random = &PhysicalBoneRandom::Next;
};

}  // namespace vestiqora
