// The model's framing operations on the test character: presets in the two
// menu framings, seated-pose heights, the thumbnail and make-up framings
// and their restores.
#include <gtest/gtest.h>

#include "app/camera/CameraControl.h"
#include "app/camera/CameraFixture.h"
#include "app/model/ModelFixture.h"

namespace cameratest {
namespace {

using vestiqora::EquipPosition;

inline const char* kPresets = R"([
  {"index": 0, "pos_x1": 0, "pos_y1": -0.25, "pos_z1": -6.4, "pos_x2": 0, "pos_y2": -0.3, "pos_z2": -5.6,
   "orbiterHeight1_y": 0.45, "modelHeight1_y": 0.3, "orbiterHeight2_y": 0.5, "modelHeight2_y": 0.35},
  {"index": 1, "pos_x1": 0, "pos_y1": -0.03, "pos_z1": -1.12, "pos_x2": 0, "pos_y2": -0.02, "pos_z2": -0.93,
   "orbiterHeight1_y": 1.32, "modelHeight1_y": 0.55, "orbiterHeight2_y": 1.4, "modelHeight2_y": 0.6},
  {"index": 2, "pos_x1": 0, "pos_y1": -0.1, "pos_z1": -2.33, "pos_x2": 0, "pos_y2": -0.08, "pos_z2": -1.87,
   "orbiterHeight1_y": 1.1, "modelHeight1_y": 0.5, "orbiterHeight2_y": 1.25, "modelHeight2_y": 0.45}])";

class CameraPresetTest : public modeltest::ModelFixture {
protected:
    CameraPresetTest() {
        content.Write("DB/camera.json", kPresets);
        vestiqora::StyleDB::UnloadDB();
        vestiqora::StyleDB::LoadDB(store);
        auto& orbiter = host.CreateObject("CameraOrbiter");
        camera->SetParent(&orbiter);
        control = &model->AddComponent<vestiqora::CameraControl>();
        host.RunFrame();
    }

    glm::vec3 CameraPosition() const { return camera->GetTransform().Position(); }
    glm::vec3 TargetPosition() const { return control->OrbitTarget->GetTransform().Position(); }
    float BodyHeight() const { return handler->baseBody->GetTransform().Position().y; }
    void Orbit(float degrees) {
        control->UserRotateX_Accum += degrees;
        control->SetCamera(control->DistFromTarget, control->OrbiterHeight, false);
    }

    vestiqora::CameraControl* control = nullptr;
};

TEST_F(CameraPresetTest, TheUsersPresetIsRememberedAndFramedWithReset) {
    Orbit(30.0f);
    handler->SetCameraPreset(2);
    EXPECT_EQ(handler->curSelectedIndexCameraPreset, 2);
    ASSERT_TRUE(handler->curSelectedCameraPreset);
    EXPECT_EQ(handler->curSelectedCameraPreset->index, 2);
    EXPECT_EQ(control->UserRotateX_Accum, 0.0f);
    ExpectNear(TargetPosition(), {0.0f, 1.1f, 0.0f});
    ExpectNear(CameraPosition(), {0.0f, 1.2f, 2.33f});
}

TEST_F(CameraPresetTest, HidingTheMenuSwitchesFramingAndKeepsTheOrbit) {
    handler->SetCameraPreset(0);
    Orbit(40.0f);
    const glm::vec3 shown = CameraPosition();

    handler->SetMenuHide(true);
    EXPECT_TRUE(handler->isHideMainMenu);
    EXPECT_FLOAT_EQ(control->UserRotateX_Accum, 40.0f);
    ExpectNear(TargetPosition(), {0.0f, 0.5f, 0.0f});
    EXPECT_NEAR(glm::distance(CameraPosition(), TargetPosition()), glm::length(glm::vec3(0, 0.3f, 5.6f)),
                1e-4f);
    EXPECT_LT(CameraPosition().x, -1.0f) << "still turned to the camera's left";

    handler->SetMenuHide(false);
    ExpectNear(CameraPosition(), shown);
    EXPECT_EQ(handler->curSelectedIndexCameraPreset, 0);
}

TEST_F(CameraPresetTest, SeatedPosesTakeThePresetsModelHeightOfTheMenuState) {
    struct Case {
        int pose;
        bool menuHidden;
        float expected;  // pose offset + preset 2's height when seated
    } cases[] = {
        {5, false, -0.5f + 0.5f},
        {5, true, -0.5f + 0.45f},
        {4, false, -0.5f},
        {4, true, -0.5f},
    };
    for (const auto& c : cases) {
        Wear(c.pose, "animation");
        handler->isHideMainMenu = c.menuHidden;
        handler->SetCameraPreset(2);
        EXPECT_NEAR(BodyHeight(), c.expected, 1e-5f) << "pose " << c.pose << " hidden " << c.menuHidden;
    }
}

TEST_F(CameraPresetTest, AThumbnailFramesPresetZeroHiddenAndPutsTheCameraBack) {
    Wear(5, "animation");
    handler->SetCameraPreset(2);
    Orbit(25.0f);
    const glm::vec3 before = CameraPosition();

    handler->SetScreenShotMode();
    ExpectNear(TargetPosition(), {0.0f, 0.5f, 0.0f});
    ExpectNear(CameraPosition(), {0.0f, 0.8f, 5.6f});
    EXPECT_NEAR(BodyHeight(), -0.5f + 0.35f, 1e-5f);
    EXPECT_EQ(handler->curSelectedIndexCameraPreset, 2);

    handler->RestoreScreenShotMode();
    EXPECT_FALSE(handler->isHideMainMenu);
    ExpectNear(CameraPosition(), before);
    EXPECT_NEAR(BodyHeight(), -0.5f + 0.35f, 1e-5f) << "the height waits for the next preset";
    handler->SetCameraPreset(2);
    EXPECT_NEAR(BodyHeight(), -0.5f + 0.5f, 1e-5f);
}

TEST_F(CameraPresetTest, MakeUpModeShowsTheFreeFaceHairAndGivesTheOutfitBack) {
    Wear(35, "hair");
    Wear(11, "hat");
    handler->SetCameraPreset(0);
    const glm::vec3 before = CameraPosition();

    handler->SetMakeUpMode();
    host.RunFrame();
    ASSERT_NE(At(EquipPosition::Hair), nullptr);
    EXPECT_EQ(At(EquipPosition::Hair)->Name(), "Hair_Bun_01");
    EXPECT_FALSE(At(EquipPosition::Hat)->ActiveSelf());
    EXPECT_EQ(save->GetItemState(ToPos(EquipPosition::Hair))->equipItemID, 35);
    ExpectNear(TargetPosition(), {0.0f, 1.32f, 0.0f});

    handler->RestoreMakeUpMode();
    host.RunFrame();
    EXPECT_EQ(At(EquipPosition::Hair)->Name(), "Hair_Long_01");
    EXPECT_TRUE(At(EquipPosition::Hat)->ActiveSelf());
    EXPECT_EQ(save->GetItemState(ToPos(EquipPosition::Hair))->equipItemID, 35);
    ExpectNear(CameraPosition(), before);
}

TEST_F(CameraPresetTest, MakeUpModeWithoutHairPutsNoneOnAndNoneBack) {
    handler->SetMakeUpMode();
    EXPECT_EQ(handler->prevHairStyle, -1);
    EXPECT_EQ(At(EquipPosition::Hair), nullptr);
    handler->RestoreMakeUpMode();
    EXPECT_EQ(At(EquipPosition::Hair), nullptr);
}

TEST_F(CameraPresetTest, APresetWithoutARecordFramesNothing) {
    Wear(5, "animation");
    handler->SetCameraPreset(1);
    const glm::vec3 camera0 = CameraPosition();
    const float body0 = BodyHeight();
    handler->SetCameraPreset(9, true);
    EXPECT_FALSE(handler->curSelectedCameraPreset);
    ExpectNear(CameraPosition(), camera0);
    EXPECT_EQ(BodyHeight(), body0);
}

}  // namespace
}  // namespace cameratest
