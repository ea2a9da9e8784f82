// A shape the spring bones stay out of (sphere, capsule, box or ground plane)
// in its object's space, and its world-space copy refreshed once per frame.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {
class LayoutReader;
}

namespace vestiqora {

class PhysicalBoneCollider : public engine::Cloneable<PhysicalBoneCollider> {
public:
    enum class Shape { Sphere = 0, Capsule = 1, Box = 2, Terrain = 3 };

    Shape shape = Shape::Sphere;
    float radius = 0.1f;     // sphere and capsule
    glm::vec3 Offset{0.0f};  // centre, in the object's space
    float length = 0.2f;     // capsule: distance between its end centres, along the object's y axis
    glm::vec3 size{0.2f};    // box: full extents along the object's axes

    // Layout fields: "shape" ("Sphere", "Capsule", "Box", "Terrain" or 0 to 3),
    // "radius", "Offset", "length", "size".
    void Read(engine::LayoutReader& reader);

    // Refreshes the world-space shape from the object's transform.
    void DoUpdate();
    // Moves a ball (centre, ballRadius) out of the cached shape; true when it
    // touched the shape.
    bool PushOut(glm::vec3& centre, float ballRadius) const;

private:
    bool PushOutOfSegment(glm::vec3& centre, float ballRadius) const;
    bool PushOutOfBox(glm::vec3& centre, float ballRadius) const;
    bool PushOutOfPlane(glm::vec3& centre, float ballRadius) const;

    glm::vec3 worldCentre{0.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 segmentHalf{0.0f};  // capsule: centre to one end centre
    glm::vec3 halfExtents{0.0f};  // box, scaled
    float worldRadius = 0.0f;
};

}  // namespace vestiqora
