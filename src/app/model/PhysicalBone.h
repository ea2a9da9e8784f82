// One spring-bone chain: the bones below a root bone, each swinging on a
// verlet-integrated tip that is pulled back to the animated pose, damped,
// moved by gravity and an external force, kept at the bone's length and out
// of colliders. The result is written back as the bones' local rotations.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "app/model/PhysicalBoneAttribute.h"
#include "app/model/PhysicalBoneCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LayoutReader;
class Transform;
}  // namespace engine

namespace vestiqora {

class PhysicalBone : public engine::Cloneable<PhysicalBone> {
public:
    static constexpr int MAX_BONE_COUNT = 500;
    // The local axis along which a bone without children points.
    enum class BoneAxis { x, xReverse, y, yReverse, z, zReverse };

    engine::Handle<engine::GameObject> rootBone;  // none: this component's object
    glm::vec3 gravity{0.0f};                      // acceleration, world units per second squared
    float mass = 1.0f;
    float stiffness = 100.0f;  // pull toward the animated pose, per second squared per unit mass
    float airFriction = 2.0f;  // drag on the tip's velocity, per second
    float energyDecay = 8.0f;  // damping of the sway around the animated pose, per second
    float radius = 0.02f;      // of each bone's tip, for collisions
    float radiusScale = 1.0f;
    glm::vec3 globalVelocityScale{1.0f};  // share of the model's own motion the tips lag behind
    bool rotationLimit = false;
    float maxRotationAngle = 45.0f;  // degrees away from the animated direction
    glm::vec3 rotationAxis{0.0f};    // non-zero: the bones only turn about this axis of theirs
    BoneAxis boneAxis = BoneAxis::y;
    bool selfCollision = false;
    bool useGlobalColliders = true;
    float colliderFriction = 0.0f;  // share of the tip's velocity lost on contact
    bool smoothTweening = true;
    bool highStiffnessTweenFix = false;
    std::vector<engine::Handle<PhysicalBoneCollider>> localColliders;
    std::map<std::string, PhysicalBoneAttribute, std::less<>> boneAttributes;  // by bone name

    // Runs int(steps) fixed steps of stepLength seconds.
    virtual void DoUpdate(const glm::vec3& force,
                          const std::vector<engine::Handle<PhysicalBoneCollider>>& colliders, float steps,
                          const glm::vec3& managerPosition, float stepLength);
    // Shows the chain fraction (0 to 1) of a step past its last one.
    virtual void DoSimpleUpdate(const glm::vec3& managerPosition, float fraction);

    // Layout fields: the members above by name ("boneAxis" by name or 0 to 5,
    // "rootBone" and "localColliders" as object paths, "boneAttributes" an
    // object from bone names to attribute records).
    void Read(engine::LayoutReader& reader);
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    struct Settings {
        bool freezed;
        float mass, stiffness, airFriction, radius;
        glm::vec3 velocityScale;
        bool rotationLimit;
        glm::vec3 rotationAxis;
        float maxRotationAngle;
    };
    struct Joint {
        engine::Handle<engine::GameObject> bone;
        int parent = -1;      // joint index; -1: the root bone
        int firstChild = -1;  // the joint at this bone's tip; -1: the tip lies along boneAxis
        PhysicalBoneAttribute attribute;
        bool hasAttribute = false;
        // The animated pose relative to the parent, read every frame.
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool hasWritten = false;
        // World space.
        glm::vec3 tip{0.0f}, previousTip{0.0f}, previousRestTip{0.0f};
        Pose pose;
    };
    // Where a bone and its tip would be, unsimulated, under its parent's pose.
    struct Rest {
        Pose pose;
        glm::vec3 tip;
        float length;
    };

    void Prepare(const glm::vec3& managerPosition);
    bool ChainIntact() const;
    void Build();
    void Collect(const engine::GameObject& node, int parent, bool& overflow);
    void ReadAnimatedPose();
    void ResetTips();
    void FollowManager(const glm::vec3& managerPosition);
    void GatherColliders(const std::vector<engine::Handle<PhysicalBoneCollider>>& global);

    Settings SettingsOf(const Joint& joint) const;
    glm::vec3 TipLocal(const Joint& joint) const;
    const Pose& ParentPose(const Joint& joint, const Pose& root) const;
    Rest RestOf(const Joint& joint, const Pose& parent) const;
    static Pose Aim(const Rest& rest, const glm::vec3& tip);

    void Step(const glm::vec3& force, float stepLength, const Pose& root);
    glm::vec3 Integrate(const Joint& joint, const Settings& settings, const Rest& rest,
                        const glm::vec3& force, float stepLength) const;
    static glm::vec3 Constrain(const Settings& settings, const Rest& rest, const glm::vec3& candidate);
    bool Collide(int index, const Settings& settings, const Rest& rest, glm::vec3& tip) const;
    void ShowBetweenSteps(float fraction);
    glm::vec3 ShownTip(const Joint& joint, const Settings& settings, const Rest& rest, float fraction) const;
    void WritePose();

    std::vector<engine::Handle<engine::GameObject>> layoutLocalColliders;
    std::vector<Joint> joints;
    std::vector<const PhysicalBoneCollider*> frameColliders;
    Pose rootPose, previousRootPose;
    glm::vec3 lastManagerPosition{0.0f};
    glm::vec3 lastForce{0.0f};
    float lastStepLength = 0.0f;
    bool built = false;
};

}  // namespace vestiqora
