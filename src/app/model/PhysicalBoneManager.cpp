/*
 * Each LateUpdate turns frame time into a whole number of fixed steps and passes that count, with
 * one force sampled for the frame, to the running bone chains. When no step is due, the chains get
 * a simple update with the fraction of a step waiting in time. Layout references are read as
 * objects and become component handles in Awake, so Read has to come before it. Colliders are
 * updated ahead of the bones that receive them.
 */
#include "app/model/PhysicalBoneManager.h"

#include <algorithm>

#include "app/model/PhysicalBoneWindZone.h"
#include "engine/host/Host.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonGlm.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Transform.h"

namespace vestiqora {

namespace {

// Erases one entry at most: a duplicate stays listed, and an absent item changes nothing.
template <class T>
void RemoveFirst(std::vector<engine::Handle<T>>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), engine::Handle<T>(item));
    if (it != list.end()) list.erase(it);
}

template <class T>
bool Runs(const engine::Handle<T>& handle) {
    return handle && handle->IsActiveAndEnabled();
}

// Layout references name objects; the lists hold those objects' components.
template <class T>
void ResolveComponents(std::vector<engine::Handle<engine::GameObject>>& objects,
                       std::vector<engine::Handle<T>>& out, const char* typeName) {
    for (const auto& object : objects) {
        if (!object) continue;
        if (auto* component = object->template GetComponent<T>())
            out.emplace_back(component);
        else
            engine::Logger::LogWarning(std::string("PhysicalBoneManager: ") + object->Name() + " has no " +
                                       typeName);
    }
    // Emptied once resolved, so that another pass cannot append the same components again.
    objects.clear();
}

}  // namespace

void PhysicalBoneManager::addBoneRoot(PhysicalBone* bone) { boneRoots.emplace_back(bone); }

void PhysicalBoneManager::removeBoneRoot(PhysicalBone* bone) { RemoveFirst(boneRoots, bone); }

void PhysicalBoneManager::addGlobalCollider(PhysicalBoneCollider* collider) {
    globalColliders.emplace_back(collider);
}

void PhysicalBoneManager::removeGlobalCollider(PhysicalBoneCollider* collider) {
    RemoveFirst(globalColliders, collider);
}

void PhysicalBoneManager::AddGlobalColliders(
    const std::vector<engine::Handle<PhysicalBoneCollider>>& colliders) {
    for (const auto& collider : colliders) addGlobalCollider(collider.Get());
}

glm::vec3 PhysicalBoneManager::getWindZoneForce() const {
    glm::vec3 sum(0.0f);
    for (const auto* zone : PhysicalBoneWindZone::ActiveZones(GetHost()))
        sum += zone->getWindForce(GetGameObject());
    return sum;
}

void PhysicalBoneManager::Awake() {
    ResolveComponents(layoutBoneRoots, boneRoots, "PhysicalBone");
    ResolveComponents(layoutGlobalColliders, globalColliders, "PhysicalBoneCollider");
}

void PhysicalBoneManager::Start() { time = 0.0f; }

void PhysicalBoneManager::LateUpdate() {
    // Set before TakeDueSteps, which uses it both for the backlog limit and as the step length.
    // Recomputing it here lets a changed solveRate take effect in the same frame.
    dt = 1.0f / static_cast<float>(solveRate);
    for (const auto& collider : globalColliders)
        if (Runs(collider)) collider->DoUpdate();
    const int steps = TakeDueSteps(GetHost().GetTime().deltaTime);
    const glm::vec3 position = GetTransform().Position();
    if (steps > 0) {
        const glm::vec3 f = FrameForce();
        for (const auto& bone : boneRoots)
            if (Runs(bone)) bone->DoUpdate(f, globalColliders, static_cast<float>(steps), position, dt);
    } else {
        // Less than one step is waiting here, so at a positive rate time / dt is a fraction below
        // 1: 0.01 s at 60 steps per second gives 0.6.
        for (const auto& bone : boneRoots)
            if (Runs(bone)) bone->DoSimpleUpdate(position, time / dt);
    }
}

int PhysicalBoneManager::TakeDueSteps(float frameTime) {
    // A rate of 0 or less has no step length; the chains just hold still.
    if (solveRate <= 0) return 0;
    // The limit is never shorter than one step. At a solveRate of 2, dt is 0.5 s, and a plain 0.25
    // s limit would keep time below dt for good.
    time = std::min(time + frameTime, std::max(kMaxBacklog, dt));
    int steps = 0;
    // At 60 steps per second a backlog of 0.04 s gives 2 steps and leaves about 0.0067 s for the
    // next frame.
    while (time >= dt) {
        time -= dt;
        ++steps;
    }
    return steps;
}

glm::vec3 PhysicalBoneManager::FrameForce() {
    // One draw scales the whole vector, so the random part varies in strength but keeps its
    // direction.
    glm::vec3 f = force + randomForce * random();
    if (receiveWind) f += getWindZoneForce() * windZoneScale;
    return f;
}

void PhysicalBoneManager::Read(engine::LayoutReader& reader) {
    reader.RefList("boneRoots", layoutBoneRoots);
    reader.RefList("globalColliders", layoutGlobalColliders);
    reader.Read("force", force);
    reader.Read("randomForce", randomForce);
    reader.Read("receiveWind", receiveWind);
    reader.Read("windZoneScale", windZoneScale);
    reader.Read("solveRate", solveRate);
}

// Both kinds of list are remapped, because a clone can be made before Awake has resolved the
// layout objects or after.
void PhysicalBoneManager::RemapReferences(const engine::CloneMap& map) {
    for (auto& bone : boneRoots) bone.Remap(map);
    for (auto& collider : globalColliders) collider.Remap(map);
    for (auto& object : layoutBoneRoots) object.Remap(map);
    for (auto& object : layoutGlobalColliders) object.Remap(map);
}

}  // namespace vestiqora
