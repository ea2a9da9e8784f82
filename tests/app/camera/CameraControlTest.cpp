// The orbit camera on positions and accumulators: drags, the vertical limit,
// the pan band, pinches shortened at the distance limits or dropped, preset
// framing with and without reset, and the one snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "app/camera/CameraFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace cameratest {
namespace {

using engine::GestureState;

constexpr float kDeg = 3.14159265f / 180.0f;

// The camera's elevation above the target, degrees.
float Elevation(const glm::vec3& camera, const glm::vec3& target) {
    const glm::vec3 d = camera - target;
    return std::asin(d.y / glm::length(d)) / kDeg;
}

TEST_F(CameraFixture, StartingMakesTheRecognizersAndTheOrbitTarget) {
    auto* drag = control->DragGesture();
    auto* pan = control->PanGesture();
    auto* scale = control->ScaleGesture();
    ASSERT_TRUE(drag && pan && scale);
    EXPECT_EQ(drag->MinimumNumberOfTouchesToTrack, 1);
    EXPECT_EQ(drag->MaximumNumberOfTouchesToTrack, 1);
    EXPECT_EQ(pan->MinimumNumberOfTouchesToTrack, 2);
    EXPECT_EQ(pan->MaximumNumberOfTouchesToTrack, 3);
    EXPECT_EQ(scale->MinimumNumberOfTouchesToTrack, 2);
    EXPECT_EQ(scale->MaximumNumberOfTouchesToTrack, 2);
    EXPECT_EQ(scale->ZoomSpeed, 3.0f);
    auto& dispatcher = host.GetInput().Gestures();
    EXPECT_TRUE(dispatcher.HasGesture(drag) && dispatcher.HasGesture(pan) && dispatcher.HasGesture(scale));
    EXPECT_TRUE(dispatcher.TreatMousePointerAsFinger);

    EXPECT_TRUE(control->isInitDone);
    EXPECT_EQ(control->Orbiter.Get(), orbiter);
    ASSERT_TRUE(control->OrbitTarget);
    EXPECT_EQ(control->OrbitTarget->Name(), "cameraOrbitTarget");
    EXPECT_EQ(host.Find("cameraOrbitTarget"), control->OrbitTarget.Get());
    ExpectNear(TargetPosition(), {0.0f, 4.5f, 0.0f});
}

TEST_F(CameraFixture, SetCameraPlacesTheCameraAtTheOffsetLookingAtTheTarget) {
    control->SetCamera({0.0f, -0.25f, -6.4f}, 0.45f, true);
    ExpectNear(TargetPosition(), {0.0f, 0.45f, 0.0f});
    ExpectNear(CameraPosition(), {0.0f, 0.7f, 6.4f});
    ExpectNear(LookDirection(), glm::normalize(TargetPosition() - CameraPosition()));
    ExpectNear(camera->GetTransform().Rotation() * glm::vec3(1, 0, 0), {1.0f, 0.0f, 0.0f});
}

TEST_F(CameraFixture, DraggingOneFinger40PixelsRightOrbits20DegreesToTheCamerasLeft) {
    control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    Drag({40.0f, 0.0f});
    EXPECT_FLOAT_EQ(control->UserRotateX_Accum, 20.0f);
    ExpectNear(CameraPosition(), {-6.0f * std::sin(20 * kDeg), 1.0f, 6.0f * std::cos(20 * kDeg)});
    ExpectNear(LookDirection(), glm::normalize(TargetPosition() - CameraPosition()));
}

// A 300-pixel swipe would turn 150 degrees, behind the set: the orbit ends
// on the side limit, either way, and the camera stands where that angle puts it.
TEST_F(CameraFixture, AHorizontalDragEndsOnTheSideLimit) {
    control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    const float limit = control->RotateSideLimit;
    ASSERT_LT(limit, 90.0f) << "the camera should never see the set from its side or back";
    for (float pixels : {300.0f, -300.0f, -300.0f}) {
        Drag({pixels, 0.0f});
        const float side = pixels > 0.0f ? limit : -limit;
        EXPECT_FLOAT_EQ(control->UserRotateX_Accum, side);
        ExpectNear(CameraPosition(), {-6.0f * std::sin(side * kDeg), 1.0f, 6.0f * std::cos(side * kDeg)});
    }
    Drag({20.0f, 0.0f});  // back from the edge at once
    EXPECT_FLOAT_EQ(control->UserRotateX_Accum, 10.0f - limit);
}

TEST_F(CameraFixture, AVerticalDragEndsOnTheLimit) {
    control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    Drag({0.0f, -72.0f});  // downward: the camera rises 18 degrees
    EXPECT_NEAR(control->UserRotateY_Accum, 18.0f, 1e-4f);
    EXPECT_NEAR(Elevation(CameraPosition(), TargetPosition()), 18.0f, 1e-3f);

    Drag({0.0f, -20.0f}, 1);  // angle 5, only 2 left
    EXPECT_FLOAT_EQ(control->UserRotateY_Accum, 20.0f);
    EXPECT_NEAR(Elevation(CameraPosition(), TargetPosition()), 20.0f, 1e-3f);
    EXPECT_NEAR(Distance(), 6.0f, 1e-4f);

    Drag({0.0f, 400.0f});  // far upward: down to the lower limit
    EXPECT_FLOAT_EQ(control->UserRotateY_Accum, -20.0f);
    EXPECT_NEAR(Elevation(CameraPosition(), TargetPosition()), -20.0f, 1e-3f);
}

TEST_F(CameraFixture, AVerticalDragAfterAHorizontalOneTurnsAboutTheTurnedRightAxis) {
    control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    Down(1, {540, 960});
    host.RunFrame();
    MoveBy(1, {60, -40});  // 30 degrees round, 10 up in one update
    host.RunFrame();
    EXPECT_NEAR(Elevation(CameraPosition(), TargetPosition()), 10.0f, 1e-3f);
    const float across = 6.0f * std::cos(10 * kDeg);
    ExpectNear(CameraPosition(), {-across * std::sin(30 * kDeg), 1.0f + 6.0f * std::sin(10 * kDeg),
                                  across * std::cos(30 * kDeg)});
}

TEST_F(CameraFixture, APanEndsOnTheEdgeOfTheBand) {
    control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    control->PerformPan(2.4f);
    const glm::vec3 camera0 = CameraPosition();
    const glm::vec3 orbiter0 = orbiter->GetTransform().Position();
    control->PerformPan(0.3f);
    EXPECT_FLOAT_EQ(control->UserSpanHeight, 2.5f);
    ExpectNear(TargetPosition(), {0.0f, 3.5f, 0.0f});
    ExpectNear(orbiter->GetTransform().Position(), orbiter0 + glm::vec3(0, 0.1f, 0));
    ExpectNear(CameraPosition(), camera0 + glm::vec3(0, 0.1f, 0));

    control->PerformPan(-10.0f);
    EXPECT_FLOAT_EQ(control->UserSpanHeight, -1.5f);
    ExpectNear(TargetPosition(), {0.0f, -0.5f, 0.0f});
}

TEST_F(CameraFixture, ATwoFingerDragPansByPixelsTimesTheFrameDuration) {
    control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    Down(1, {400, 900});
    Down(2, {600, 900});
    host.RunFrame();
    MoveBy(1, {0, 100});
    MoveBy(2, {0, 100});
    host.RunFrame();
    // 100 pixels x 0.3 x 1/30 s
    EXPECT_NEAR(control->UserSpanHeight, 1.0f, 1e-5f);
    ExpectNear(TargetPosition(), {0.0f, 2.0f, 0.0f});
    ExpectNear(CameraPosition(), {0.0f, 2.0f, 6.0f});
    EXPECT_EQ(control->UserRotateX_Accum, 0.0f) << "two fingers do not orbit";
}

struct PinchCase {
    const char* name;
    float startDistance;
    float spread, spreadTo;  // pixels; zoom speed 3
    float expectedDistance;
};

class PinchTest : public CameraFixture, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, EndsAtTheExpectedDistance) {
    const auto& c = GetParam();
    control->SetCamera({0.0f, 0.0f, -c.startDistance}, 1.0f, true);
    Pinch(c.spread, c.spreadTo);
    EXPECT_NEAR(Distance(), c.expectedDistance, 1e-4f);
    EXPECT_NEAR(control->UserZoom_Accum, c.expectedDistance, 1e-4f);
    ExpectNear(glm::normalize(CameraPosition() - TargetPosition()), {0.0f, 0.0f, 1.0f});
}

INSTANTIATE_TEST_SUITE_P(Pinches, PinchTest,
                         ::testing::Values(
                             // m = 1.2 would move 0.4 closer; shortened to end on zoomMin.
                             PinchCase{"ShortenedAtZoomMin", 5.0f, 200, 210, 4.8f},
                             PinchCase{"Closer", 10.0f, 200, 210, 9.6f},
                             // m = 0.8 moves 0.4 away.
                             PinchCase{"Away", 10.0f, 200, 190, 10.4f},
                             PinchCase{"ShortenedAtZoomMax", 17.9f, 200, 190, 18.0f},
                             // Outside the range, the first step toward it jumps onto the limit.
                             PinchCase{"FromBeyondZoomMaxMovingAway", 20.0f, 200, 190, 18.0f},
                             PinchCase{"FromInsideZoomMinMovingCloser", 1.12f, 200, 210, 4.8f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CameraFixture, APinchUpdateOutsideTheAcceptedMultipliersIsDroppedWhole) {
    control->SetCamera({0.0f, 0.0f, -10.0f}, 1.0f, true);
    const glm::vec3 before = CameraPosition();
    for (float spreadTo : {300.0f, 320.0f}) {  // m = 3 and m = 3.4
        Pinch(200, spreadTo);
        EXPECT_EQ(control->ScaleGesture()->State(), GestureState::Possible);
        ExpectNear(CameraPosition(), before);
        EXPECT_EQ(control->UserZoom_Accum, -1.0f);
    }
}

TEST_F(CameraFixture, SetCameraWithoutResetKeepsThePinchedDistanceAndTheOrbit) {
    control->SetCamera({0.0f, 0.0f, -10.0f}, 1.0f, true);
    Drag({60.0f, 0.0f});  // 30 degrees
    control->PerformPan(0.5f);
    // Pinch in to 8: m = 1.5 needs a ratio of 1.125.
    Pinch(200, 225);
    ASSERT_NEAR(control->UserZoom_Accum, 9.0f, 1e-4f);
    Pinch(200, 225);
    ASSERT_NEAR(control->UserZoom_Accum, 8.0f, 1e-4f);

    control->SetCamera({0.0f, -0.5f, -12.0f}, 2.0f, false);
    EXPECT_NEAR(Distance(), 8.0f, 1e-4f);
    ExpectNear(TargetPosition(), {0.0f, 2.5f, 0.0f});
    // Along the new preset's direction, turned 30 degrees to the camera's left.
    const glm::vec3 preset = glm::normalize(glm::vec3(0.0f, 0.5f, 12.0f));
    const glm::vec3 turned = glm::angleAxis(-30 * kDeg, glm::vec3(0, 1, 0)) * preset;
    ExpectNear(CameraPosition(), TargetPosition() + turned * 8.0f);
    EXPECT_FLOAT_EQ(control->UserRotateX_Accum, 30.0f);

    control->SetCamera({0.0f, -0.5f, -12.0f}, 2.0f, true);
    EXPECT_EQ(control->UserRotateX_Accum, 0.0f);
    EXPECT_EQ(control->UserZoom_Accum, -1.0f);
    EXPECT_EQ(control->UserSpanHeight, 0.0f);
    ExpectNear(TargetPosition(), {0.0f, 2.0f, 0.0f});
    ExpectNear(CameraPosition(), {0.0f, 2.5f, 12.0f});
}

TEST_F(CameraFixture, RestoreRightAfterBackupLeavesTheCameraWhereItWas) {
    control->SetCamera({-3.99f, -0.6f, -4.75f}, 0.45f, true);
    Drag({50.0f, -30.0f});
    control->PerformPan(0.7f);
    Pinch(200, 210);
    const glm::vec3 position = CameraPosition();
    const glm::quat rotation = camera->GetTransform().Rotation();
    const glm::vec3 target = TargetPosition();

    control->BackupCamera();
    control->RestoreCamera();
    ExpectNear(CameraPosition(), position);
    ExpectNear(TargetPosition(), target);
    EXPECT_NEAR(std::abs(glm::dot(camera->GetTransform().Rotation(), rotation)), 1.0f, 1e-5f);

    // A framing in between is undone too.
    control->BackupCamera();
    control->SetCamera({0.0f, -0.02f, -0.93f}, 1.4f, true);
    control->RestoreCamera();
    ExpectNear(CameraPosition(), position);
    ExpectNear(TargetPosition(), target);
}

TEST_F(CameraFixture, ASecondBackupReplacesTheFirst) {
    control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    control->BackupCamera();
    control->SetCamera({0.0f, 0.0f, -3.0f}, 1.5f, true);
    Drag({40.0f, 0.0f});
    const glm::vec3 inner = CameraPosition();
    control->BackupCamera();
    control->SetCamera({0.0f, 0.0f, -9.0f}, 0.5f, true);
    control->RestoreCamera();
    ExpectNear(CameraPosition(), inner);
    EXPECT_FLOAT_EQ(control->UserRotateX_Accum, 20.0f);
}

TEST_F(CameraFixture, SetCameraBeforeStartSetsTheOrbitUpOnce) {
    auto& other = host.CreateObject("Second");
    auto& early = other.AddComponent<vestiqora::CameraControl>();
    early.SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    ASSERT_TRUE(early.isInitDone);
    auto* target = early.OrbitTarget.Get();
    host.RunFrame();  // starts: no second target
    EXPECT_EQ(early.OrbitTarget.Get(), target);
}

TEST_F(CameraFixture, DestroyingTheModelUnregistersItsRecognizersAndTargets) {
    auto* drag = control->DragGesture();
    host.Destroy(model);
    host.RunFrame();
    EXPECT_FALSE(host.GetInput().Gestures().HasGesture(drag));
    EXPECT_EQ(host.Find("cameraOrbitTarget"), nullptr);
    // Touches after that reach no callback of the destroyed control.
    Drag({100.0f, 0.0f});
    Pinch(200, 210);
}

TEST_F(CameraFixture, TuningModePutsTheCameraAtTheTestFramingEveryFrame) {
    control->bChange = true;
    control->testOrbitTargetHeight = 2.0f;
    control->testOrbitPos = {0.0f, -1.0f, -4.0f};
    host.RunFrame();
    ExpectNear(TargetPosition(), {0.0f, 2.0f, 0.0f});
    ExpectNear(CameraPosition(), {0.0f, 3.0f, 4.0f});
    ExpectNear(LookDirection(), glm::normalize(TargetPosition() - CameraPosition()));
}

// A corner of a room round the target (0, 1, 0): a floor, a back wall at
// z = -3 and a side wall at x = -2, reaching z = 10, all 5 high.
class CameraInASetTest : public CameraFixture {
protected:
    CameraInASetTest() {
        auto mesh = std::make_shared<engine::Mesh>();
        Quad(*mesh, {-2, 0, -3}, {6, 0, -3}, {6, 0, 10}, {-2, 0, 10});
        Quad(*mesh, {-2, 0, -3}, {6, 0, -3}, {6, 5, -3}, {-2, 5, -3});
        Quad(*mesh, {-2, 0, -3}, {-2, 0, 10}, {-2, 5, 10}, {-2, 5, -3});
        set = &host.CreateObject("Set");
        set->AddComponent<engine::MeshRenderer>().mesh = mesh;
        control->SetCamera({0.0f, 0.0f, -6.0f}, 1.0f, true);
    }
    static void Quad(engine::Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
        if (mesh.subMeshes.empty()) mesh.subMeshes.emplace_back();
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.subMeshes.back().push_back(first + i);
    }

    GameObject* set = nullptr;
};

// Orbiting right swings the camera toward -x: 30 degrees would put it at
// x = -3, behind the side wall.
TEST_F(CameraInASetTest, AnOrbitEndsInFrontOfTheSideWall) {
    control->SetBackdrop(set);
    ASSERT_TRUE(control->InsideSet());
    Drag({300.0f, 0.0f});
    EXPECT_GT(control->UserRotateX_Accum, 10.0f) << "the orbit goes as far as the wall allows";
    EXPECT_LT(control->UserRotateX_Accum, control->RotateSideLimit);
    EXPECT_GT(CameraPosition().x, -2.0f);
    EXPECT_NEAR(Distance(), 6.0f, 1e-3f);
    EXPECT_TRUE(control->InsideSet());
    Drag({-300.0f, 0.0f});  // away from the wall: the whole limit on that side
    EXPECT_FLOAT_EQ(control->UserRotateX_Accum, -control->RotateSideLimit);

    control->SetBackdrop(nullptr);  // no set: the angle limit alone
    Drag({600.0f, 0.0f});
    EXPECT_FLOAT_EQ(control->UserRotateX_Accum, control->RotateSideLimit);
    EXPECT_LT(CameraPosition().x, -2.0f);
}

// Far away, the top of the picture would look over the back wall (5 high,
// 3 behind the target: seen to about 11.9 away with a 30-degree view).
TEST_F(CameraInASetTest, APinchOutEndsBeforeThePictureLooksOverTheWall) {
    control->SetBackdrop(set);
    for (int i = 0; i < 6; ++i) Pinch(200, 60);
    EXPECT_GT(Distance(), 11.0f);
    EXPECT_LT(Distance(), 12.0f);
    EXPECT_NEAR(control->UserZoom_Accum, Distance(), 1e-4f);
    EXPECT_TRUE(control->InsideSet());
}

// A set worn while the camera stands behind its wall pulls the camera in
// along its line of sight, to the farthest point inside; so does a preset
// framed there.
TEST_F(CameraInASetTest, WearingTheSetOrFramingBehindItsWallPullsTheCameraIn) {
    Drag({120.0f, 0.0f});  // 30 degrees: x = -3
    ASSERT_LT(CameraPosition().x, -2.0f);
    const glm::vec3 direction = LookDirection();
    control->SetBackdrop(set);
    EXPECT_TRUE(control->InsideSet());
    EXPECT_GT(CameraPosition().x, -2.0f);
    EXPECT_GT(Distance(), 3.5f) << "pulled only as far as needed (the wall is 4 away along the line)";
    ExpectNear(LookDirection(), direction);

    control->SetCamera({3.0f, 0.0f, -5.2f}, 1.0f, true);  // a preset behind the wall
    EXPECT_TRUE(control->InsideSet());
    EXPECT_GT(CameraPosition().x, -2.0f);
}

}  // namespace
}  // namespace cameratest
