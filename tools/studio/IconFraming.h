// Where the icon camera looks for each item type (the part of the model the
// item changes, how much of it, from which angle, on which backdrop) and how it is placed.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace vestiqora::studio {

// The space a shot's centre is given in.
enum class IconSubject {
    Head,        // the head joint's frame (the hair attach point): follows the head
    Body,        // the model's root, standing at the origin facing +Z
    LeftHand,    // the left wrist
    RightHand,   // the right wrist
    Skeleton,    // the bounds of every bone: the whole model in its pose
    Background,  // the world, with the model hidden
    World        // the world, with the model standing in it
};

struct IconShot {
    IconSubject subject = IconSubject::Skeleton;
    glm::vec3 centre{0.0f};  // in the subject's space; Skeleton: an offset from the bounds' centre
    float height = 1.0f;     // metres shown from the top to the bottom of the picture
    float yaw = 0.0f;        // degrees the camera swings round toward the model's left (+X)
    float pitch = 0.0f;      // degrees the camera rises above the centre
    glm::vec3 backdrop{1.0f};
};

struct CameraPlacement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class IconFraming {
public:
    static constexpr float kFieldOfView = 30.0f;  // the room camera's
    // The room around the model shown in a whole-model shot.
    static constexpr float kSkeletonMargin = 1.12f;

    // The shot of an item type; types without one of their own show the
    // whole model.
    static IconShot ShotFor(std::string_view type);
    // A square picture of `height` metres around a region whose bones span
    // low..high (world): centred on them, tall or wide enough for both.
    static void FitBounds(const glm::vec3& low, const glm::vec3& high, glm::vec3& centre, float& height);
    // The camera that sees `height` metres through `centre` from the shot's
    // angles, looking at the centre with the world's up kept up.
    static CameraPlacement Place(const glm::vec3& centre, float height, float yaw, float pitch,
                                 float fieldOfView = kFieldOfView);
};

}  // namespace vestiqora::studio
