/*
 * Holds a table of camera shots by item type and does the geometry that turns a shot into a camera
 * position and rotation. ShotFor picks the row; the caller resolves its centre to a world point,
 * using FitBounds when the whole model is the subject, and passes the result to Place. Nothing
 * here keeps state, so the calls depend only on their arguments.
 */
#include "studio/IconFraming.h"

#include <algorithm>
#include <cmath>

namespace vestiqora::studio {
namespace {

// Backdrops by what the dressing screen groups the items under.
constexpr glm::vec3 kHairBackdrop{1.00f, 0.90f, 0.93f};
constexpr glm::vec3 kClothBackdrop{0.88f, 0.93f, 1.00f};
constexpr glm::vec3 kMakeUpBackdrop{1.00f, 0.92f, 0.86f};
constexpr glm::vec3 kAccessoryBackdrop{0.92f, 0.89f, 1.00f};
constexpr glm::vec3 kFaceBackdrop{0.88f, 0.97f, 0.93f};
constexpr glm::vec3 kPoseBackdrop{1.00f, 0.97f, 0.85f};

struct TypeShot {
    std::string_view type;
    IconShot shot;
};

using S = IconSubject;

// The head frame is the face meshes' space moved down to the head joint:
// eyes 0.08 above it and 0.17 wide, brows 0.13, mouth 0.023, the face's
// front 0.12 forward. Body heights: waist 0.905, knees about 0.47, the head
// joint 1.315.
const TypeShot kShots[] = {
    {"hair", {S::Head, {0.0f, 0.09f, 0.0f}, 0.46f, 30.0f, 6.0f, kHairBackdrop}},
    {"hat", {S::Head, {0.0f, 0.14f, 0.0f}, 0.62f, 20.0f, 8.0f, kAccessoryBackdrop}},
    {"glasses", {S::Head, {0.0f, 0.08f, 0.06f}, 0.32f, 15.0f, 0.0f, kAccessoryBackdrop}},
    {"earring", {S::Head, {0.12f, 0.05f, 0.0f}, 0.20f, 70.0f, 0.0f, kAccessoryBackdrop}},
    {"necklace", {S::Body, {0.0f, 1.21f, 0.04f}, 0.20f, 0.0f, 12.0f, kAccessoryBackdrop}},
    {"left_bracelet", {S::LeftHand, {0.0f, 0.0f, 0.0f}, 0.20f, 60.0f, 35.0f, kAccessoryBackdrop}},
    {"right_bracelet", {S::RightHand, {0.0f, 0.0f, 0.0f}, 0.20f, -60.0f, 35.0f, kAccessoryBackdrop}},
    {"shirts", {S::Body, {0.0f, 1.12f, 0.0f}, 0.62f, 15.0f, 5.0f, kClothBackdrop}},
    {"underwear", {S::Body, {0.0f, 1.10f, 0.0f}, 0.55f, 0.0f, 5.0f, kClothBackdrop}},
    {"skirts", {S::Body, {0.0f, 0.70f, 0.0f}, 0.72f, 15.0f, 5.0f, kClothBackdrop}},
    {"onepiece", {S::Body, {0.0f, 0.92f, 0.0f}, 1.10f, 15.0f, 5.0f, kClothBackdrop}},
    {"socks", {S::Body, {0.0f, 0.28f, 0.0f}, 0.62f, 15.0f, 5.0f, kClothBackdrop}},
    {"shoes", {S::Body, {0.0f, 0.07f, 0.04f}, 0.34f, 35.0f, 20.0f, kClothBackdrop}},
    {"facial", {S::Head, {0.0f, 0.07f, 0.06f}, 0.30f, 0.0f, 0.0f, kFaceBackdrop}},
    {"eyeball", {S::Head, {0.0f, 0.08f, 0.11f}, 0.14f, 0.0f, 0.0f, kFaceBackdrop}},
    {"lens", {S::Head, {0.0f, 0.08f, 0.11f}, 0.14f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"mascara", {S::Head, {0.0f, 0.08f, 0.11f}, 0.16f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"eyeshadow", {S::Head, {0.0f, 0.08f, 0.11f}, 0.16f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"eyebrow", {S::Head, {0.0f, 0.115f, 0.11f}, 0.16f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"lips", {S::Head, {0.0f, 0.023f, 0.10f}, 0.08f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"cheek", {S::Head, {0.0f, 0.06f, 0.06f}, 0.28f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"tatoo", {S::Head, {0.0f, 0.06f, 0.06f}, 0.28f, 0.0f, 0.0f, kMakeUpBackdrop}},
    // Colour items are drawn as swatches: only their backdrop is used.
    {"skin", {S::Head, {0.0f, 0.06f, 0.06f}, 0.30f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"eyeshadow_color", {S::Head, {0.0f, 0.08f, 0.11f}, 0.16f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"cheek_color", {S::Head, {0.0f, 0.06f, 0.06f}, 0.28f, 0.0f, 0.0f, kMakeUpBackdrop}},
    {"animation", {S::Skeleton, {0.0f, 0.0f, 0.0f}, 0.0f, 20.0f, 5.0f, kPoseBackdrop}},
    // The set with the model standing in it: a plain set (the studio) would
    // otherwise be an empty pastel square.
    {"bg", {S::World, {0.0f, 1.1f, 0.0f}, 3.4f, 0.0f, 6.0f, kPoseBackdrop}},
};

// The height stays 0 because a Skeleton shot gets its height from the bounds of the bones.
constexpr IconShot kWholeModel{S::Skeleton, {0.0f, 0.0f, 0.0f}, 0.0f, 20.0f, 5.0f, kClothBackdrop};

}  // namespace

IconShot IconFraming::ShotFor(std::string_view type) {
    const auto it = std::ranges::find(kShots, type, &TypeShot::type);
    return it == std::end(kShots) ? kWholeModel : it->shot;
}

void IconFraming::FitBounds(const glm::vec3& low, const glm::vec3& high, glm::vec3& centre, float& height) {
    const glm::vec3 size = high - low;
    centre = (low + high) * 0.5f;
    // Takes the largest extent, depth included, because a camera swung round by yaw sees part of
    // the depth as width. Bounds of 0.5 by 1.6 by 0.4 give 1.6 * 1.12 = 1.792 metres; equal
    // corners give 0.
    height = std::max({size.x, size.y, size.z}) * kSkeletonMargin;
}

CameraPlacement IconFraming::Place(const glm::vec3& centre, float height, float yaw, float pitch,
                                   float fieldOfView) {
    // Half the height over the tangent of half the angle: 0.62 metres at 30 degrees gives 0.31 /
    // 0.268, about 1.16 metres from the centre. The height holds in the plane through the centre;
    // nearer parts look larger.
    const float distance = height * 0.5f / std::tan(glm::radians(fieldOfView) * 0.5f);
    const float y = glm::radians(yaw);
    const float p = glm::radians(pitch);
    // Points from the centre to the camera. Yaw 0 and pitch 0 give (0, 0, 1), in front of a model
    // facing +Z; yaw 90 gives (1, 0, 0). The cos(p) factors keep the length at 1, so the distance
    // is right at every angle and quatLookAt gets a unit direction.
    const glm::vec3 back{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    const glm::vec3 position = centre + back * distance;
    // Pitch must stay short of 90 degrees either way: from straight above or below, the view runs
    // along the up vector and the rotation is undefined.
    return {position, glm::quatLookAt(-back, glm::vec3(0.0f, 1.0f, 0.0f))};
}

}  // namespace vestiqora::studio
