// A camera's world pose as an outfit keeps it: where the main camera stood
// when the outfit was saved, so that loading it frames the model again.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vestiqora {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vestiqora
