// The icon camera: a placed camera sees the region's centre in the middle of
// the picture and exactly the region's height from top to bottom, from any
// angle; and each kind of item is framed on the part of the model it changes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "studio/IconFraming.h"

namespace {

using vestiqora::studio::IconFraming;
using vestiqora::studio::IconSubject;

// Where a world point lands in a square picture, -1..1 both ways, y up.
glm::vec2 Project(const vestiqora::studio::CameraPlacement& camera, const glm::vec3& point) {
    const glm::mat4 view =
        glm::inverse(glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation));
    const glm::mat4 projection =
        glm::perspective(glm::radians(IconFraming::kFieldOfView), 1.0f, 0.01f, 100.0f);
    const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
    return glm::vec2(clip) / clip.w;
}

TEST(IconFraming, TheRegionFillsThePictureHeightAroundItsCentreFromEveryAngle) {
    const glm::vec3 centre{0.1f, 1.4f, 0.05f};
    constexpr float kHeight = 0.3f;
    for (const auto& [yaw, pitch] : {std::pair{0.0f, 0.0f}, {30.0f, 6.0f}, {-90.0f, 10.0f}, {35.0f, 20.0f}}) {
        const auto camera = IconFraming::Place(centre, kHeight, yaw, pitch);
        const glm::vec2 middle = Project(camera, centre);
        EXPECT_NEAR(middle.x, 0.0f, 1e-4f) << "yaw " << yaw;
        EXPECT_NEAR(middle.y, 0.0f, 1e-4f) << "yaw " << yaw;
        // The camera's up is in the vertical plane through its view, so half
        // the height along it reaches the picture's top edge.
        const glm::vec3 up = camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(Project(camera, centre + up * (kHeight * 0.5f)).y, 1.0f, 1e-3f) << "yaw " << yaw;
        EXPECT_NEAR(Project(camera, centre - up * (kHeight * 0.5f)).y, -1.0f, 1e-3f) << "yaw " << yaw;
        EXPECT_NEAR((camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-5f)
            << "the horizon stays level";
    }
}

TEST(IconFraming, CameraSwingsTowardTheModelsLeftForPositiveYawAndRisesForPositivePitch) {
    const auto camera = IconFraming::Place(glm::vec3(0.0f), 1.0f, 90.0f, 0.0f);
    EXPECT_GT(camera.position.x, 1.0f);
    EXPECT_NEAR(camera.position.z, 0.0f, 1e-4f);
    EXPECT_GT(IconFraming::Place(glm::vec3(0.0f), 1.0f, 0.0f, 20.0f).position.y, 0.1f);
    EXPECT_GT(IconFraming::Place(glm::vec3(0.0f), 1.0f, 0.0f, 0.0f).position.z, 1.0f)
        << "in front of the model";
}

TEST(IconFraming, EachKindOfItemIsFramedOnWhatItChanges) {
    struct Case {
        const char* type;
        IconSubject subject;
        float minHeight, maxHeight;  // metres the picture shows
    } const cases[] = {
        {"hair", IconSubject::Head, 0.3f, 0.8f},
        {"glasses", IconSubject::Head, 0.2f, 0.4f},
        {"lips", IconSubject::Head, 0.05f, 0.15f},
        {"eyeball", IconSubject::Head, 0.1f, 0.25f},
        {"facial", IconSubject::Head, 0.2f, 0.4f},
        {"shirts", IconSubject::Body, 0.4f, 0.8f},
        {"skirts", IconSubject::Body, 0.5f, 0.9f},
        {"shoes", IconSubject::Body, 0.2f, 0.5f},
        {"left_bracelet", IconSubject::LeftHand, 0.1f, 0.3f},
        {"right_bracelet", IconSubject::RightHand, 0.1f, 0.3f},
        {"bg", IconSubject::World, 2.0f, 5.0f},
    };
    for (const auto& c : cases) {
        const auto shot = IconFraming::ShotFor(c.type);
        EXPECT_EQ(shot.subject, c.subject) << c.type;
        EXPECT_GE(shot.height, c.minHeight) << c.type;
        EXPECT_LE(shot.height, c.maxHeight) << c.type;
    }
    EXPECT_EQ(IconFraming::ShotFor("animation").subject, IconSubject::Skeleton)
        << "a pose shows the whole model";
    // Each bracelet is seen from its own side.
    EXPECT_GT(IconFraming::ShotFor("left_bracelet").yaw, 45.0f);
    EXPECT_LT(IconFraming::ShotFor("right_bracelet").yaw, -45.0f);
    EXPECT_EQ(IconFraming::ShotFor("no_such_type").subject, IconSubject::Skeleton)
        << "unknown kinds show the whole model";
}

TEST(IconFraming, WholeModelBoundsAreCentredAndKeepTheirLongerSideWithAMargin) {
    glm::vec3 centre;
    float height = 0.0f;
    IconFraming::FitBounds({-0.4f, 0.0f, -0.1f}, {0.4f, 1.6f, 0.2f}, centre, height);
    EXPECT_FLOAT_EQ(centre.y, 0.8f);
    EXPECT_FLOAT_EQ(centre.z, 0.05f);
    EXPECT_FLOAT_EQ(height, 1.6f * IconFraming::kSkeletonMargin);
    IconFraming::FitBounds({-1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, centre, height);
    EXPECT_FLOAT_EQ(height, 2.0f * IconFraming::kSkeletonMargin) << "a wide pose keeps its width";
}

}  // namespace
