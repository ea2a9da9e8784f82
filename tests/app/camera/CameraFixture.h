// A room like the shipped one: "CameraOrbiter" at (0, 0.85, 0) carrying the
// main camera, and a model object with a CameraControl, on a host with a
// simulated 30 fps clock. Fingers are queued on the host's input and reach
// the gestures at the next frame, as the window's would.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <map>

#include "app/camera/CameraControl.h"
#include "engine/host/Host.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "support/TempDir.h"

namespace cameratest {

using engine::GameObject;

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() : store(content.Path()), host(store, clock) {
        host.GetTime().targetFrameRate = 30;
        orbiter = &host.CreateObject("CameraOrbiter");
        orbiter->GetTransform().SetPosition({0.0f, 0.85f, 0.0f});
        camera = &orbiter->CreateChild("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->AddComponent<engine::Camera>();
        camera->GetTransform().SetLocalPosition({0.0f, 0.0f, 5.6f});
        model = &host.CreateObject("Girl 01");
        control = &model->AddComponent<vestiqora::CameraControl>();
        host.RunFrame();  // the control starts
    }

    glm::vec3 CameraPosition() const { return camera->GetTransform().Position(); }
    glm::vec3 TargetPosition() const { return control->OrbitTarget->GetTransform().Position(); }
    glm::vec3 LookDirection() const { return camera->GetTransform().Rotation() * glm::vec3(0, 0, -1); }
    float Distance() const { return glm::distance(CameraPosition(), TargetPosition()); }

    // Fingers on the host's input; every step is one frame.
    void Down(int id, glm::vec2 p) {
        at[id] = p;
        host.GetInput().QueueTouchDown(id, p);
    }
    void MoveBy(int id, glm::vec2 d) {
        at[id] += d;
        host.GetInput().QueueTouchMove(id, at[id]);
    }
    void Up(int id) { host.GetInput().QueueTouchUp(id, at[id]); }

    // One finger pressed, moved by delta in `steps` frames, lifted.
    void Drag(glm::vec2 delta, int steps = 4) {
        Down(1, {540, 960});
        host.RunFrame();
        for (int i = 0; i < steps; ++i) {
            MoveBy(1, delta / static_cast<float>(steps));
            host.RunFrame();
        }
        Up(1);
        host.RunFrame();
    }

    // Two fingers `spread` pixels apart, moved apart to `spreadTo` in one frame.
    void Pinch(float spread, float spreadTo) {
        Down(1, {540 - spread / 2, 960});
        Down(2, {540 + spread / 2, 960});
        host.RunFrame();
        MoveBy(2, {spreadTo - spread, 0});
        host.RunFrame();
        Up(1);
        Up(2);
        host.RunFrame();
    }

    testsupport::TempDir content;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    GameObject* orbiter = nullptr;
    GameObject* camera = nullptr;
    GameObject* model = nullptr;
    vestiqora::CameraControl* control = nullptr;
    std::map<int, glm::vec2> at;
};

// Camera positions compared to within rounding.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace cameratest
