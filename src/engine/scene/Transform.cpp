/*
 * Derives world-space values by walking up the owners' parents and turns world-space values back
 * into local ones. Only the local position, rotation and scale are stored, so each world query
 * recomputes the chain up to the root, and moving a parent moves its children with no update step.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::Parent() const {
    auto* parent = owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// The owner is not copied, so under a different parent the same local values give a different
// world placement.
void Transform::CopyLocal(const Transform& other) {
    localPosition = other.localPosition;
    localRotation = other.localRotation;
    localScale = other.localScale;
}

// Translation * rotation * scale: a point is scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    const auto* parent = Parent();
    return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// The local position is a point in the parent's space. With an unrotated parent at (10, 0, 0)
// scaled by 2, local (1, 0, 0) is world (12, 0, 0).
glm::vec3 Transform::Position() const {
    const auto* parent = Parent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

glm::quat Transform::Rotation() const {
    const auto* parent = Parent();
    return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

void Transform::SetPosition(const glm::vec3& world) {
    const auto* parent = Parent();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

// Removes the parent's rotation from the left, the reverse of Rotation.
void Transform::SetRotation(const glm::quat& world) {
    const auto* parent = Parent();
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace engine
