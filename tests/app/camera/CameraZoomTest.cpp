// Pinch-to-zoom on a camera's field of view: the amplified multiplier, the
// log line, the limits, and no zoom while the component is disabled.
#include <gtest/gtest.h>

#include "app/camera/CameraFixture.h"
#include "app/camera/CameraZoom.h"
#include "engine/runtime/Logger.h"

namespace cameratest {
namespace {

class CameraZoomTest : public CameraFixture {
protected:
    CameraZoomTest() {
        // Without the orbit control, which would also react to the pinch.
        host.Destroy(model);
        host.RunFrame();
        zoom = &camera->AddComponent<vestiqora::CameraZoom>();
        lens = camera->GetComponent<engine::Camera>();
    }
    vestiqora::CameraZoom* zoom = nullptr;
    engine::Camera* lens = nullptr;
};

TEST_F(CameraZoomTest, SpreadingTheFingersNarrowsTheView) {
    ASSERT_NE(zoom->ScaleGesture(), nullptr);
    EXPECT_EQ(zoom->ScaleGesture()->ZoomSpeed, 8.0f);
    engine::LogCapture log;
    Pinch(200, 210);  // ratio 1.05, m = 1.05 + 0.05 * 8 = 1.45
    EXPECT_NEAR(lens->fieldOfView, 30.0f - 0.45f * 3.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("Zoom Scale :-0.45 scale Multi : 1.45"));
}

TEST_F(CameraZoomTest, TheFieldOfViewStaysWithinItsLimits) {
    lens->fieldOfView = 0.5f;
    Pinch(200, 300);
    EXPECT_FLOAT_EQ(lens->fieldOfView, vestiqora::CameraZoom::kMinFieldOfView);
    lens->fieldOfView = 179.0f;
    Pinch(200, 100);
    EXPECT_FLOAT_EQ(lens->fieldOfView, vestiqora::CameraZoom::kMaxFieldOfView);
}

TEST_F(CameraZoomTest, ADisabledZoomIsUnregistered) {
    auto* gesture = zoom->ScaleGesture();
    zoom->SetEnabled(false);
    EXPECT_FALSE(host.GetInput().Gestures().HasGesture(gesture));
    Pinch(200, 260);
    EXPECT_EQ(lens->fieldOfView, 30.0f);
}

}  // namespace
}  // namespace cameratest
