/*
 * Simulates a chain of swinging bones and writes the result back as local rotations. DoUpdate and
 * DoSimpleUpdate both begin with Prepare, which rebuilds the joint list when needed, reads the
 * animated pose and carries the tips along with the manager's movement. DoUpdate then runs fixed
 * steps, in which a tip passes through Integrate, Constrain and Collide before Aim turns it into a
 * rotation; DoSimpleUpdate only derives a pose to show from the stored tips. Joints are stored
 * parent before child, so one forward pass finds the parent's pose already up to date. WritePose
 * remembers the rotations it wrote, which lets the next ReadAnimatedPose tell animation from its
 * own output.
 */
#include "app/model/PhysicalBone.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "codec/Json.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonGlm.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Transform.h"

namespace vestiqora {

namespace {

// Lengths below this give no usable direction, so the code falls back to the rest pose instead of
// dividing by them.
constexpr float kEpsilon = 1e-6f;
// The order must match BoneAxis, because Read casts the index of the matching name straight to the
// enum.
constexpr const char* kAxisNames[] = {"x", "xReverse", "y", "yReverse", "z", "zReverse"};

// The enumerators come in pairs per axis: half the index picks the component and an odd index
// makes it negative. yReverse is 3, so component 1 becomes -1 and the result is (0, -1, 0).
glm::vec3 AxisVector(PhysicalBone::BoneAxis axis) {
    const int index = static_cast<int>(axis);
    glm::vec3 v(0.0f);
    v[index / 2] = index % 2 == 0 ? 1.0f : -1.0f;
    return v;
}

// The shortest rotation taking the unit vector from onto the unit vector to.
glm::quat RotationBetween(const glm::vec3& from, const glm::vec3& to) {
    const float cosine = glm::dot(from, to);
    if (cosine >= 1.0f - 1e-7f) return {1.0f, 0.0f, 0.0f, 0.0f};
    // For opposite vectors the cross product vanishes and the general formula would divide by
    // almost zero. A half turn about any perpendicular axis does the job; the second cross product
    // covers a from that lies along x itself.
    if (cosine <= -1.0f + 1e-7f) {
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    // 2(1 + cos a) equals 4cos²(a/2), so the root is twice the half-angle cosine, and dividing the
    // cross product (length sin a) by it leaves sin(a/2). At 90 degrees the root is 1.414, giving
    // w = 0.707 and a vector part of length 0.707.
    const float twiceHalfCos = std::sqrt(2.0f * (1.0f + cosine));
    return glm::normalize(glm::quat(0.5f * twiceHalfCos, glm::cross(from, to) / twiceHalfCos));
}

// The scale is taken from the lengths of the matrix columns, so it is never negative and a
// mirrored axis loses its sign.
glm::vec3 LossyScale(const engine::Transform& transform) {
    const glm::mat4 m = transform.LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Turns dir no further than the settings allow from restDir (both unit).
glm::vec3 LimitDirection(const glm::vec3& hingeAxis, float maxAngleDegrees, const glm::vec3& restDir,
                         glm::vec3 dir) {
    if (glm::dot(hingeAxis, hingeAxis) > 0.0f) {
        // Gives dir the same component along the hinge as restDir, which leaves only the turn
        // about the hinge. A zero hingeAxis skips this and lets the bone swing in a cone.
        dir -= hingeAxis * (glm::dot(dir, hingeAxis) - glm::dot(restDir, hingeAxis));
        const float length = glm::length(dir);
        if (length < kEpsilon) return restDir;
        dir /= length;
    }
    const float maxAngle = glm::radians(std::clamp(maxAngleDegrees, 0.0f, 180.0f));
    const float cosine = std::clamp(glm::dot(dir, restDir), -1.0f, 1.0f);
    // A larger cosine means a smaller angle. With a limit of 45 degrees (cosine 0.707), a
    // direction 60 degrees away (0.5) goes on to be cut back.
    if (cosine >= std::cos(maxAngle)) return dir;
    const glm::vec3 across = dir - restDir * cosine;
    const float acrossLength = glm::length(across);
    // A direction exactly opposite to restDir has no sideways part to show which way to bend, so
    // the rest direction is used.
    if (acrossLength < kEpsilon) return restDir;
    // Rebuilds the direction at exactly maxAngle from restDir, in the plane the two directions
    // span.
    return restDir * std::cos(maxAngle) + across / acrossLength * std::sin(maxAngle);
}

// Scales the offset from the centre up to reach: a point 0.01 away with a reach of 0.04 moves to
// four times its offset. Coinciding points are left alone, since they give no direction to push
// in.
bool PushOutOfBall(glm::vec3& point, const glm::vec3& centre, float reach) {
    const glm::vec3 away = point - centre;
    const float distanceSq = glm::dot(away, away);
    if (distanceSq >= reach * reach || distanceSq <= 0.0f) return false;
    point = centre + away * (reach / std::sqrt(distanceSq));
    return true;
}

}  // namespace

// ---- the frame's entry points ----

void PhysicalBone::DoUpdate(const glm::vec3& force,
                            const std::vector<engine::Handle<PhysicalBoneCollider>>& colliders, float steps,
                            const glm::vec3& managerPosition, float stepLength) {
    Prepare(managerPosition);
    if (joints.empty()) return;
    // The fractional part is dropped, so 2.7 runs two steps. When no whole step is due, the chain
    // is still shown at its last tips under the current root pose.
    const int count = static_cast<int>(steps);
    if (count <= 0) return ShowBetweenSteps(0.0f);
    GatherColliders(colliders);
    // Kept for ShownTip, which may predict the next step in a later call that receives neither
    // value.
    lastForce = force;
    lastStepLength = stepLength;
    // The root bone moved once this frame; the steps follow it in equal parts.
    for (int k = 1; k <= count; ++k) {
        // With three steps t is 1/3, 2/3 and 1, so the last step ends on this frame's root pose,
        // the one WritePose works against.
        const float t = static_cast<float>(k) / static_cast<float>(count);
        const Pose root{glm::mix(previousRootPose.position, rootPose.position, t),
                        glm::slerp(previousRootPose.rotation, rootPose.rotation, t),
                        glm::mix(previousRootPose.scale, rootPose.scale, t)};
        Step(force, stepLength, root);
    }
    previousRootPose = rootPose;
    WritePose();
}

void PhysicalBone::DoSimpleUpdate(const glm::vec3& managerPosition, float fraction) {
    Prepare(managerPosition);
    if (!joints.empty()) ShowBetweenSteps(fraction);
}

// ---- chain set-up ----

void PhysicalBone::Prepare(const glm::vec3& managerPosition) {
    // One bone handle that has become empty causes the whole chain to be rebuilt. Bones added
    // under the root later do not, because ChainIntact checks just the joints already collected;
    // an empty chain counts as intact and is not searched again each frame.
    const bool fresh = !built || !ChainIntact();
    if (fresh) Build();
    if (joints.empty()) return;
    // Must come before ResetTips, which places the tips from the rest values and rootPose read
    // here.
    ReadAnimatedPose();
    if (fresh) {
        ResetTips();
        // Makes the first movement zero; otherwise FollowManager would carry new tips by the
        // distance from an old or default position.
        lastManagerPosition = managerPosition;
    }
    FollowManager(managerPosition);
}

bool PhysicalBone::ChainIntact() const {
    return std::all_of(joints.begin(), joints.end(),
                       [](const Joint& j) { return static_cast<bool>(j.bone); });
}

// The root itself gets no joint, just its descendants. built is set even if none are found.
void PhysicalBone::Build() {
    joints.clear();
    built = true;
    const engine::GameObject* root = rootBone ? rootBone.Get() : &GetGameObject();
    bool overflow = false;
    if (root) Collect(*root, -1, overflow);
    if (overflow)
        engine::Logger::LogWarning("PhysicalBone: " + GetGameObject().Name() + " has more than " +
                                   std::to_string(MAX_BONE_COUNT) + " bones; the rest are not simulated");
}

// Walks depth first and adds a node before its children, which gives the parent-before-child order
// that the passes over joints depend on. Once the limit is hit, every enclosing call returns at
// its next iteration.
void PhysicalBone::Collect(const engine::GameObject& node, int parent, bool& overflow) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (joints.size() >= static_cast<std::size_t>(MAX_BONE_COUNT)) {
            overflow = true;
            return;
        }
        const engine::GameObject& child = *node.Child(i);
        const int index = static_cast<int>(joints.size());
        Joint& joint = joints.emplace_back();
        joint.bone = const_cast<engine::GameObject*>(&child);
        joint.parent = parent;
        // The attribute is found by name and copied, so bones with equal names share one record's
        // values, and later edits to boneAttributes show up only after a rebuild.
        if (auto it = boneAttributes.find(child.Name()); it != boneAttributes.end()) {
            joint.attribute = it->second;
            joint.hasAttribute = true;
        }
        // Only the first child defines where this parent's tip lies. The joint reference must not
        // be used after the recursive call, because growing the vector can move its elements; the
        // index stays valid.
        if (parent >= 0 && joints[parent].firstChild < 0) joints[parent].firstChild = index;
        Collect(child, index, overflow);
    }
}

void PhysicalBone::ReadAnimatedPose() {
    for (Joint& joint : joints) {
        const engine::Transform& t = joint.bone->GetTransform();
        // WritePose sets rotations only, so position and scale can be read back every frame
        // without mistaking simulated values for animated ones.
        joint.restPosition = t.LocalPosition();
        joint.restScale = t.LocalScale();
        // A rotation still equal to what was written last frame was not
        // animated since, so the earlier animated one stays the rest.
        if (!joint.hasWritten || t.LocalRotation() != joint.writtenRotation)
            joint.restRotation = t.LocalRotation();
    }
    const engine::Transform& root = (rootBone ? rootBone.Get() : &GetGameObject())->GetTransform();
    rootPose = {root.Position(), root.Rotation(), LossyScale(root)};
}

// Equal current and previous tips mean the chain starts without velocity. Each pose is stored
// before its children are reached, since their rest depends on it.
void PhysicalBone::ResetTips() {
    for (Joint& joint : joints) {
        const Rest rest = RestOf(joint, ParentPose(joint, rootPose));
        joint.tip = joint.previousTip = joint.previousRestTip = rest.tip;
        joint.pose = rest.pose;
    }
    previousRootPose = rootPose;
}

void PhysicalBone::FollowManager(const glm::vec3& managerPosition) {
    // A velocityScale of 1 carries nothing, so the tips lag fully, while 0 carries them rigidly. A
    // move of 4 with a scale of 0.25 carries a tip by 3 and leaves 1 to be felt as motion.
    const glm::vec3 moved = managerPosition - lastManagerPosition;
    lastManagerPosition = managerPosition;
    if (moved == glm::vec3(0.0f)) return;
    // The steps replay the root bone's move; the part carried along is not
    // replayed, or the rest pose would trail behind the carried tips.
    previousRootPose.position += moved * (glm::vec3(1.0f) - globalVelocityScale);
    for (Joint& joint : joints) {
        const glm::vec3 carried = moved * (glm::vec3(1.0f) - SettingsOf(joint).velocityScale);
        // All three points shift by the same amount, so the differences that Integrate uses as
        // velocities stay unchanged.
        joint.tip += carried;
        joint.previousTip += carried;
        joint.previousRestTip += carried;
    }
}

// Collects raw pointers that are refilled before each batch of steps. Empty or inactive colliders
// are skipped. Only the local ones have their world shape refreshed here; global ones are used
// with the shape they have cached.
void PhysicalBone::GatherColliders(const std::vector<engine::Handle<PhysicalBoneCollider>>& global) {
    frameColliders.clear();
    if (useGlobalColliders)
        for (const auto& c : global)
            if (c && c->IsActiveAndEnabled()) frameColliders.push_back(c.Get());
    for (const auto& c : localColliders)
        if (c && c->IsActiveAndEnabled()) {
            c->DoUpdate();
            frameColliders.push_back(c.Get());
        }
}

// ---- one bone ----

PhysicalBone::Settings PhysicalBone::SettingsOf(const Joint& joint) const {
    // Starts from the chain's values and replaces them group by group, each behind its own switch.
    // freezed has no switch and applies whenever the bone has an attribute record.
    Settings s{false,         mass,         stiffness,       airFriction, radius, globalVelocityScale,
               rotationLimit, rotationAxis, maxRotationAngle};
    if (!joint.hasAttribute) return s;
    const PhysicalBoneAttribute& a = joint.attribute;
    s.freezed = a.freezed;
    if (a.useIndividualAttribute) {
        s.mass = a.mass;
        s.stiffness = a.stiffness;
        s.airFriction = a.airFriction;
        s.rotationLimit = a.rotationLimit;
        s.rotationAxis = a.rotationAxis;
        s.maxRotationAngle = a.maxRotationAngle;
    }
    if (a.useIndividualRadius) s.radius = a.radius;
    if (a.useIndividualVelocityScale) s.velocityScale = a.velocityScale;
    return s;
}

// A leaf has no child to mark its end, so it borrows its own distance from its parent. A rest
// position of (0, 0.3, 0.4) with boneAxis y gives a tip at (0, 0.5, 0).
glm::vec3 PhysicalBone::TipLocal(const Joint& joint) const {
    if (joint.firstChild >= 0) return joints[joint.firstChild].restPosition;
    return AxisVector(boneAxis) * glm::length(joint.restPosition);
}

const PhysicalBone::Pose& PhysicalBone::ParentPose(const Joint& joint, const Pose& root) const {
    return joint.parent < 0 ? root : joints[joint.parent].pose;
}

// The parent pose passed in is the simulated one, so a bent parent swings the rest pose of its
// whole subtree. Scales are multiplied per component down the chain.
PhysicalBone::Rest PhysicalBone::RestOf(const Joint& joint, const Pose& parent) const {
    Rest rest;
    rest.pose.position = parent.position + parent.rotation * (parent.scale * joint.restPosition);
    rest.pose.rotation = parent.rotation * joint.restRotation;
    rest.pose.scale = parent.scale * joint.restScale;
    rest.tip = rest.pose.position + rest.pose.rotation * (rest.pose.scale * TipLocal(joint));
    rest.length = glm::distance(rest.tip, rest.pose.position);
    return rest;
}

// The correction is a world-space rotation and is therefore multiplied on the left. Being the
// shortest one, it adds no twist of its own about the bone.
PhysicalBone::Pose PhysicalBone::Aim(const Rest& rest, const glm::vec3& tip) {
    const glm::vec3 dir = tip - rest.pose.position;
    const float length = glm::length(dir);
    if (length < kEpsilon || rest.length < kEpsilon) return rest.pose;
    const glm::vec3 restDir = (rest.tip - rest.pose.position) / rest.length;
    Pose pose = rest.pose;
    pose.rotation = glm::normalize(RotationBetween(restDir, dir / length) * rest.pose.rotation);
    return pose;
}

void PhysicalBone::Step(const glm::vec3& force, float stepLength, const Pose& root) {
    for (std::size_t i = 0; i < joints.size(); ++i) {
        Joint& joint = joints[i];
        const Settings settings = SettingsOf(joint);
        const Rest rest = RestOf(joint, ParentPose(joint, root));
        // A frozen or zero-length bone follows its rest pose. Keeping all three tips equal leaves
        // no stale velocity should the bone be simulated again later.
        if (settings.freezed || rest.length < kEpsilon) {
            joint.tip = joint.previousTip = joint.previousRestTip = rest.tip;
            joint.pose = rest.pose;
            continue;
        }
        glm::vec3 next = Constrain(settings, rest, Integrate(joint, settings, rest, force, stepLength));
        const bool touched = Collide(static_cast<int>(i), settings, rest, next);
        // Velocity is implied by tip minus previousTip, so moving previousTip toward next is what
        // applies friction: 0 keeps the full velocity and 1 removes it. This has to happen before
        // joint.tip is overwritten.
        joint.previousTip =
            touched ? glm::mix(joint.tip, next, std::clamp(colliderFriction, 0.0f, 1.0f)) : joint.tip;
        joint.tip = next;
        joint.previousRestTip = rest.tip;
        // Stored within the step because the children later in this loop hang from it.
        joint.pose = Aim(rest, next);
    }
}

glm::vec3 PhysicalBone::Integrate(const Joint& joint, const Settings& settings, const Rest& rest,
                                  const glm::vec3& force, float stepLength) const {
    // The floor keeps a zero or negative mass from breaking the divisions below.
    const float boneMass = std::max(settings.mass, 1e-4f);
    // Velocities here are displacements per step. energyDecay damps only the motion relative to
    // the moving rest tip, so it calms the sway without holding the chain back; airFriction then
    // damps the total. With a decay of 8 and a step of 0.02, exp(-0.16) keeps about 85 percent of
    // the sway.
    const glm::vec3 anchorVelocity = rest.tip - joint.previousRestTip;
    glm::vec3 velocity = joint.tip - joint.previousTip;
    velocity =
        anchorVelocity + (velocity - anchorVelocity) * std::exp(-std::max(energyDecay, 0.0f) * stepLength);
    velocity *= std::exp(-std::max(settings.airFriction, 0.0f) * stepLength);
    const float stepSq = stepLength * stepLength;
    // A spring stiffer than one step can follow would overshoot and blow up;
    // at 1 it lands on the rest pose in one step.
    const float pull = std::clamp(settings.stiffness / boneMass * stepSq, 0.0f, 1.0f);
    // Gravity is already an acceleration, while force is divided by mass. With stiffness 100, mass
    // 1 and a step of 0.02, pull is 0.04, so the tip closes 4 percent of its gap to the rest tip
    // per step.
    return joint.tip + velocity + (rest.tip - joint.tip) * pull + (gravity + force / boneMass) * stepSq;
}

// Puts the candidate back at the bone's length from its head. Callers must have ruled out a
// near-zero rest.length, which is a divisor here.
glm::vec3 PhysicalBone::Constrain(const Settings& settings, const Rest& rest, const glm::vec3& candidate) {
    const glm::vec3 head = rest.pose.position;
    glm::vec3 dir = candidate - head;
    const float length = glm::length(dir);
    // The isfinite test also catches NaN, which would pass the comparison and then spread to the
    // children.
    if (length < kEpsilon || !std::isfinite(length)) return rest.tip;
    dir /= length;
    if (settings.rotationLimit) {
        const glm::vec3 restDir = (rest.tip - head) / rest.length;
        // The axis is given in the bone's own frame, so the rest rotation turns it to world space.
        // A zero axis cannot be normalized and stands for no hinge.
        const glm::vec3 hinge = glm::dot(settings.rotationAxis, settings.rotationAxis) > 0.0f
                                    ? glm::normalize(rest.pose.rotation * settings.rotationAxis)
                                    : glm::vec3(0.0f);
        dir = LimitDirection(hinge, settings.maxRotationAngle, restDir, dir);
    }
    return head + dir * rest.length;
}

bool PhysicalBone::Collide(int index, const Settings& settings, const Rest& rest, glm::vec3& tip) const {
    const float ballRadius = settings.radius * radiusScale;
    const Joint& joint = joints[index];
    bool touched = false;
    // Pushing out can break the bone's length, and keeping the length can
    // push back in; two rounds settle both closely enough.
    for (int round = 0; round < 2; ++round) {
        bool moved = false;
        // The |= operator does not short-circuit, so each collider gets its turn, working on the
        // tip as the previous ones left it.
        for (const auto* collider : frameColliders) moved |= collider->PushOut(tip, ballRadius);
        // Only joints before this one are tested, as their tips are already final for this step.
        // The parent is left out because its tip normally marks this bone's head, and overlapping
        // radii would push the two apart.
        if (selfCollision)
            for (int k = 0; k < index; ++k)
                if (k != joint.parent)
                    moved |= PushOutOfBall(tip, joints[k].tip,
                                           ballRadius + SettingsOf(joints[k]).radius * radiusScale);
        if (!moved) break;
        touched = true;
        tip = Constrain(settings, rest, tip);
    }
    return touched;
}

// ---- showing and writing ----

void PhysicalBone::ShowBetweenSteps(float fraction) {
    // Changes the displayed poses but not the stored tips, so showing frames does not disturb the
    // simulation. Constrain is needed again because a tip that was run on is no longer at the
    // bone's length.
    for (Joint& joint : joints) {
        const Settings settings = SettingsOf(joint);
        const Rest rest = RestOf(joint, ParentPose(joint, rootPose));
        joint.pose = settings.freezed || rest.length < kEpsilon
                         ? rest.pose
                         : Aim(rest, Constrain(settings, rest, ShownTip(joint, settings, rest, fraction)));
    }
    // The next batch of steps interpolates from the root pose just shown.
    previousRootPose = rootPose;
    WritePose();
}

glm::vec3 PhysicalBone::ShownTip(const Joint& joint, const Settings& settings, const Rest& rest,
                                 float fraction) const {
    if (!smoothTweening) return joint.tip;
    // Stiff springs turn round within a step, so running on at the last
    // velocity overshoots; the next step's own prediction does not.
    if (highStiffnessTweenFix)
        return glm::mix(joint.tip, Integrate(joint, settings, rest, lastForce, lastStepLength), fraction);
    // A tip that moved 0.02 in the last step is shown 0.01 further on at a fraction of 0.5.
    return joint.tip + (joint.tip - joint.previousTip) * fraction;
}

void PhysicalBone::WritePose() {
    for (Joint& joint : joints) {
        engine::Transform& t = joint.bone->GetTransform();
        // Local rotation is the parent's inverse times the world rotation; for unit quaternions
        // the conjugate is the inverse.
        t.SetLocalRotation(glm::conjugate(ParentPose(joint, rootPose).rotation) * joint.pose.rotation);
        // Read back rather than copied from the computed value, because ReadAnimatedPose compares
        // for exact equality with what the transform holds.
        joint.writtenRotation = t.LocalRotation();
        joint.hasWritten = true;
    }
}

// ---- content ----

void PhysicalBone::Read(engine::LayoutReader& reader) {
    reader.Ref("rootBone", rootBone);
    reader.Read("gravity", gravity);
    reader.Read("mass", mass);
    reader.Read("stiffness", stiffness);
    reader.Read("airFriction", airFriction);
    reader.Read("energyDecay", energyDecay);
    reader.Read("radius", radius);
    reader.Read("radiusScale", radiusScale);
    reader.Read("globalVelocityScale", globalVelocityScale);
    reader.Read("rotationLimit", rotationLimit);
    reader.Read("maxRotationAngle", maxRotationAngle);
    reader.Read("rotationAxis", rotationAxis);
    reader.Read("selfCollision", selfCollision);
    reader.Read("useGlobalColliders", useGlobalColliders);
    reader.Read("colliderFriction", colliderFriction);
    reader.Read("smoothTweening", smoothTweening);
    reader.Read("highStiffnessTweenFix", highStiffnessTweenFix);
    reader.RefList("localColliders", layoutLocalColliders);
    const auto& fields = reader.Fields();
    // Accepts either a name or its index; an absent field keeps the current axis.
    if (auto it = fields.find("boneAxis"); it != fields.end()) {
        bool known = false;
        for (int i = 0; i < 6; ++i)
            if ((it->is_string() && it->get<std::string>() == kAxisNames[i]) ||
                (it->is_number_integer() && codec::NumberAs<int>(*it) == i)) {
                boneAxis = static_cast<BoneAxis>(i);
                known = true;
            }
        if (!known)
            reader.Error("boneAxis must be x, xReverse, y, yReverse, z, zReverse or 0 to 5, not " +
                         it->dump());
    }
    if (auto it = fields.find("boneAttributes"); it != fields.end()) {
        if (!it->is_object())
            return reader.Error("boneAttributes must be an object from bone names to records");
        // The subscript creates a default record for a new name, while a name already present is
        // updated field by field.
        for (const auto& [name, record] : it->items()) boneAttributes[name].Read(record, reader);
    }
}

// Resolves the objects named in the layout to their collider components. The list is emptied
// afterwards so that nothing is added twice.
void PhysicalBone::Awake() {
    for (const auto& object : layoutLocalColliders) {
        if (!object) continue;
        if (auto* collider = object->GetComponent<PhysicalBoneCollider>())
            localColliders.emplace_back(collider);
        else
            engine::Logger::LogWarning("PhysicalBone: " + object->Name() + " has no PhysicalBoneCollider");
    }
    layoutLocalColliders.clear();
}

// Both collider lists are remapped, since a copy may be made before or after Awake has moved
// entries between them. The joints still refer to the source's bones, so they are dropped and the
// next Prepare rebuilds them under the remapped root.
void PhysicalBone::RemapReferences(const engine::CloneMap& map) {
    rootBone.Remap(map);
    for (auto& c : localColliders) c.Remap(map);
    for (auto& o : layoutLocalColliders) o.Remap(map);
    joints.clear();
    built = false;
}

}  // namespace vestiqora
