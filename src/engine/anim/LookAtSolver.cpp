/*
 * Turns the head bone toward the target on top of whatever pose it has when LateUpdate runs. Each
 * turn stores the rotation before and after it, and AnimatedRotation and OnDisable compare the
 * bone with the stored result to tell whether something else has posed it since.
 */
#include "engine/anim/LookAtSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

// Some axis at right angles to v (v normalised).
glm::vec3 Perpendicular(const glm::vec3& v) {
    // Crossing v with a nearly parallel axis would give almost zero length, so the y axis stands
    // in when v lies close to x.
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

}  // namespace

void LookAtSolver::Read(LayoutReader& reader) {
    reader.Ref("target", target);
    reader.Ref("head", head);
    reader.Read("weight", weight);
    reader.Read("maxAngle", maxAngle);
    glm::vec3 forward(forwardX, forwardY, forwardZ);
    reader.Read("forward", forward);
    forwardX = forward.x;
    forwardY = forward.y;
    forwardZ = forward.z;
    bool on = Enabled();
    reader.Read("enabled", on);
    SetEnabled(on);
}

glm::quat LookAtSolver::AnimatedRotation(GameObject& bone) const {
    const glm::quat current = bone.GetTransform().LocalRotation();
    return solvedHead == &bone && current == solvedLocal ? animatedLocal : current;
}

void LookAtSolver::LateUpdate() {
    auto* bone = head.Get();
    auto* goal = target.Get();
    if (!bone || !goal) return;
    auto& transform = bone->GetTransform();
    const glm::quat animated = AnimatedRotation(*bone);
    // Undoing the last turn first makes the world rotation and facing below start from the
    // unturned pose, also when the next check returns early.
    transform.SetLocalRotation(animated);

    const glm::vec3 axis(forwardX, forwardY, forwardZ);
    const glm::vec3 toTarget = goal->GetTransform().Position() - transform.Position();
    if (glm::length(axis) < kTiny || glm::length(toTarget) < kTiny) return;
    const glm::quat world = transform.Rotation();
    const glm::vec3 facing = glm::normalize(world * glm::normalize(axis));
    const glm::vec3 wanted = glm::normalize(toTarget);
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(glm::dot(facing, wanted), -1.0f, 1.0f));
    // The limit applies before the weight: 90 degrees off with maxAngle 60 and weight 0.5 turns by
    // 30.
    const float turn =
        std::min(angle, glm::radians(std::max(maxAngle, 0.0f))) * std::clamp(weight, 0.0f, 1.0f);
    const glm::vec3 cross = glm::cross(facing, wanted);
    // The cross product vanishes when the target is straight ahead or straight behind. Behind, any
    // perpendicular axis serves for the half turn.
    const glm::vec3 pivot = glm::length(cross) > kTiny ? glm::normalize(cross) : Perpendicular(facing);
    transform.SetRotation(glm::angleAxis(turn, pivot) * world);

    solvedHead = bone;
    animatedLocal = animated;
    // Read back from the transform so that the exact comparison in AnimatedRotation holds while
    // nobody touches the bone.
    solvedLocal = transform.LocalRotation();
}

void LookAtSolver::OnDisable() {
    if (auto* bone = solvedHead.Get(); bone && bone->GetTransform().LocalRotation() == solvedLocal)
        bone->GetTransform().SetLocalRotation(animatedLocal);
    solvedHead = nullptr;
}

}  // namespace engine
