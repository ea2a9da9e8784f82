// Position, rotation and scale of one GameObject relative to its parent,
// with the world-space views derived through the parent chain.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// World setters write the local fields through the parent's present placement, so a later move of
// the parent carries the object along.
class Transform {
public:
    // Keeps the owner's address, so the owner must outlive the transform and stay where it is in
    // memory.
    explicit Transform(GameObject& owner) : owner(&owner) {}
    // A copy would point at the same owner; CopyLocal transfers the values alone.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& value) { localPosition = value; }
    // Normalized because the matrix and the direction vectors expect a unit quaternion.
    void SetLocalRotation(const glm::quat& value) { localRotation = glm::normalize(value); }
    void SetLocalScale(const glm::vec3& value) { localScale = value; }
    void CopyLocal(const Transform& other);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    // Needs non-zero scales all the way up: a zero scale gives a matrix without an inverse.
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // The directions use rotation only, so they keep unit length whatever the scale.
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

private:
    GameObject* owner;
    glm::vec3 localPosition{0.0f};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

}  // namespace engine
