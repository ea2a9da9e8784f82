// The settings of one bone of a spring-bone chain that may differ from the
// chain's own: frozen to its animated pose, or its own mass, stiffness,
// friction, radius, velocity scale and rotation limit.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class LayoutReader;
}

namespace vestiqora {

struct PhysicalBoneAttribute {
    bool freezed = false;
    bool useIndividualAttribute = false;  // mass, stiffness, airFriction, rotation limit below
    bool useIndividualVelocityScale = false;
    glm::vec3 velocityScale{1.0f};
    float mass = 1.0f;
    float stiffness = 100.0f;
    float airFriction = 2.0f;
    bool useIndividualRadius = false;
    float radius = 0.02f;
    bool rotationLimit = false;
    glm::vec3 rotationAxis{0.0f};
    float maxRotationAngle = 45.0f;

    // Fields of one record, named as the members; errors go to reader.
    void Read(const nlohmann::json& record, const engine::LayoutReader& reader);
};

}  // namespace vestiqora
