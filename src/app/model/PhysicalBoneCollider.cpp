/*
 * Pushes balls out of a sphere, capsule, box or half-space. DoUpdate converts the object-space
 * fields into cached world-space values, and PushOut works from that cache alone, so DoUpdate has
 * to run after the object moves and before the tests. A ball that overlaps is moved just far
 * enough to touch the surface.
 */
#include "app/model/PhysicalBoneCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "codec/Json.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Transform.h"

namespace vestiqora {

namespace {

glm::vec3 LossyScale(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// The names follow the order of Shape, as the index is cast to it. out is untouched when nothing
// matches.
bool ReadShape(const nlohmann::json& value, PhysicalBoneCollider::Shape& out) {
    static constexpr const char* kNames[] = {"Sphere", "Capsule", "Box", "Terrain"};
    for (int i = 0; i < 4; ++i)
        if ((value.is_string() && value.get<std::string>() == kNames[i]) ||
            (value.is_number_integer() && codec::NumberAs<int>(value) == i)) {
            out = static_cast<PhysicalBoneCollider::Shape>(i);
            return true;
        }
    return false;
}

}  // namespace

void PhysicalBoneCollider::Read(engine::LayoutReader& reader) {
    if (auto it = reader.Fields().find("shape"); it != reader.Fields().end() && !ReadShape(*it, shape))
        reader.Error("shape must be Sphere, Capsule, Box, Terrain or 0 to 3, not " + it->dump());
    reader.Read("radius", radius);
    reader.Read("Offset", Offset);
    reader.Read("length", length);
    reader.Read("size", size);
}

void PhysicalBoneCollider::DoUpdate() {
    const auto& transform = GetTransform();
    const glm::mat4 world = transform.LocalToWorld();
    const glm::vec3 scale = LossyScale(world);
    worldCentre = glm::vec3(world * glm::vec4(Offset, 1.0f));
    worldRotation = transform.Rotation();
    // The largest scale is used so that the shape stays round: a radius of 0.1 under scale (1, 2,
    // 1) becomes 0.2.
    worldRadius = radius * std::max({scale.x, scale.y, scale.z});
    segmentHalf = worldRotation * glm::vec3(0.0f, 0.5f * length * scale.y, 0.0f);
    // The absolute value keeps the extents non-negative, which the clamp between -halfExtents and
    // halfExtents requires.
    halfExtents = 0.5f * glm::abs(size) * scale;
}

bool PhysicalBoneCollider::PushOut(glm::vec3& centre, float ballRadius) const {
    switch (shape) {
        case Shape::Sphere:
        case Shape::Capsule:
            return PushOutOfSegment(centre, ballRadius);
        case Shape::Box:
            return PushOutOfBox(centre, ballRadius);
        case Shape::Terrain:
            return PushOutOfPlane(centre, ballRadius);
    }
    return false;
}

bool PhysicalBoneCollider::PushOutOfSegment(glm::vec3& centre, float ballRadius) const {
    // A sphere is handled as a capsule whose segment has zero length.
    const glm::vec3 half = shape == Shape::Capsule ? segmentHalf : glm::vec3(0.0f);
    const glm::vec3 start = worldCentre - half;
    const glm::vec3 along = 2.0f * half;
    const float alongSq = glm::dot(along, along);
    // Projects the ball onto the segment and clamps to its ends, which gives the round caps. A
    // zero-length segment skips the division and uses its start.
    const float t = alongSq > 0.0f ? std::clamp(glm::dot(centre - start, along) / alongSq, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 closest = start + along * t;
    const glm::vec3 away = centre - closest;
    const float reach = worldRadius + ballRadius;
    const float distanceSq = glm::dot(away, away);
    if (distanceSq >= reach * reach) return false;
    // A ball exactly on the axis has no way out of its own; the object's x
    // axis is across the capsule's axis.
    const glm::vec3 direction =
        distanceSq > 0.0f ? away / std::sqrt(distanceSq) : worldRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    centre = closest + direction * reach;
    return true;
}

bool PhysicalBoneCollider::PushOutOfBox(glm::vec3& centre, float ballRadius) const {
    // Works in the box's unrotated frame, where the nearest point is a plain clamp. Scale is not
    // undone here, because halfExtents already includes it.
    glm::vec3 local = glm::conjugate(worldRotation) * (centre - worldCentre);
    const glm::vec3 closest = glm::clamp(local, -halfExtents, halfExtents);
    const glm::vec3 away = local - closest;
    const float distanceSq = glm::dot(away, away);
    if (distanceSq >= ballRadius * ballRadius) return false;
    // A centre outside the box is pushed along the line from the nearest surface point, which also
    // rounds edges and corners.
    if (distanceSq > 0.0f) {
        local = closest + away * (ballRadius / std::sqrt(distanceSq));
    } else {
        // Inside: out through the nearest face.
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (halfExtents[i] - std::abs(local[i]) < halfExtents[axis] - std::abs(local[axis])) axis = i;
        // With half extents of 0.1, a centre at (0.08, 0, 0) is 0.02 from the x face and 0.1 from
        // the others, so a ball of radius 0.02 goes to x = 0.12. The sign keeps it on its own
        // side.
        local[axis] = (local[axis] < 0.0f ? -1.0f : 1.0f) * (halfExtents[axis] + ballRadius);
    }
    centre = worldCentre + worldRotation * local;
    return true;
}

// The plane has no edges, and everything below it counts as inside. At a height of -0.05, a ball
// of radius 0.02 is lifted by 0.07.
bool PhysicalBoneCollider::PushOutOfPlane(glm::vec3& centre, float ballRadius) const {
    const glm::vec3 up = worldRotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const float height = glm::dot(centre - worldCentre, up);
    if (height >= ballRadius) return false;
    centre += up * (ballRadius - height);
    return true;
}

}  // namespace vestiqora
