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

// Checks framing by arithmetic on four small preset records, which each test loads into the style
// database. The fixture hangs the camera under an orbiter and puts a CameraControl on the model;
// tests call the handler's framing methods and read back where the camera, orbit target and body
// stand. Fields numbered 1 apply with the menu shown, those numbered 2 with it hidden. The target
// sits at the orbiter height and an unturned camera at target minus pos, so preset 2 with the menu
// shown gives target y 1.1 and camera (0, 1.1 + 0.1, 2.33).
inline const char* kPresets = R"([
  {"index": 0, "pos_x1": 0, "pos_y1": -0.25, "pos_z1": -6.4, "pos_x2": 0, "pos_y2": -0.3, "pos_z2": -5.6,
   "orbiterHeight1_y": 0.45, "modelHeight1_y": 0.3, "orbiterHeight2_y": 0.5, "modelHeight2_y": 0.35},
  {"index": 1, "pos_x1": 0, "pos_y1": -0.03, "pos_z1": -1.12, "pos_x2": 0, "pos_y2": -0.02, "pos_z2": -0.93,
   "orbiterHeight1_y": 1.32, "modelHeight1_y": 0.55, "orbiterHeight2_y": 1.4, "modelHeight2_y": 0.6},
  {"index": 2, "pos_x1": 0, "pos_y1": -0.1, "pos_z1": -2.33, "pos_x2": 0, "pos_y2": -0.08, "pos_z2": -1.87,
   "orbiterHeight1_y": 1.1, "modelHeight1_y": 0.5, "orbiterHeight2_y": 1.25, "modelHeight2_y": 0.45},
  {"index": 5, "pos_x1": 0, "pos_y1": -0.7, "pos_z1": -2.2, "pos_x2": 0, "pos_y2": -0.4, "pos_z2": -1.9,
   "orbiterHeight1_y": -0.1, "modelHeight1_y": 0.3, "orbiterHeight2_y": 0.2, "modelHeight2_y": 0.3}])";

class CameraPresetTest : public modeltest::ModelFixture {
protected:
    // The order matters: the table is written before LoadDB reads it, and the closing frame lets
    // the control start before a test uses it.
    CameraPresetTest() {
        content.Write("DB/camera.json", kPresets);
        // StyleDB is reached through static calls and outlives a single test, so earlier records
        // are dropped before these are loaded.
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
    // Turns the camera without touch input: the angle is added to what has accumulated, then the
    // current distance and height are applied again. Passing false leaves the accumulated angle in
    // place.
    void Orbit(float degrees) {
        control->UserRotateX_Accum += degrees;
        control->SetCamera(control->DistFromTarget, control->OrbiterHeight, false);
    }

    vestiqora::CameraControl* control = nullptr;
};

TEST_F(CameraPresetTest, TheUsersPresetIsRememberedAndFramedWithReset) {
    // Turned first so that the reset shows: without it the angle would still be 30 and the
    // camera's x would not be 0.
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
    // Turning about the target does not change the distance, so it can be checked from the record
    // alone: preset 0 hidden has pos (0, -0.3, -5.6), about 5.61 long.
    EXPECT_NEAR(glm::distance(CameraPosition(), TargetPosition()), glm::length(glm::vec3(0, 0.3f, 5.6f)),
                1e-4f);
    // At 40 degrees the sideways offset is about 5.6 * sin 40 = 3.6, while a lost orbit would give
    // 0.
    EXPECT_LT(CameraPosition().x, -1.0f) << "still turned to the camera's left";

    handler->SetMenuHide(false);
    ExpectNear(CameraPosition(), shown);
    EXPECT_EQ(handler->curSelectedIndexCameraPreset, 0);
}

TEST_F(CameraPresetTest, SeatedPosesTakeThePresetsModelHeightOfTheMenuState) {
    // All cases run on one model, so the pose 4 rows also show that the height added for pose 5 is
    // taken away again.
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
        // Only the flag is set, not SetMenuHide, so the height must come from the SetCameraPreset
        // call that follows and reads it.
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
    // Preset 0's hidden values apply although the user has preset 2 and the menu shown: target y
    // 0.5, camera y 0.5 + 0.3. The x of 0 shows that the 25 degree orbit is left out of the
    // thumbnail.
    ExpectNear(TargetPosition(), {0.0f, 0.5f, 0.0f});
    ExpectNear(CameraPosition(), {0.0f, 0.8f, 5.6f});
    EXPECT_NEAR(BodyHeight(), -0.5f + 0.35f, 1e-5f);
    EXPECT_EQ(handler->curSelectedIndexCameraPreset, 2);

    handler->RestoreScreenShotMode();
    EXPECT_FALSE(handler->isHideMainMenu);
    ExpectNear(CameraPosition(), before);
    // Restoring moves the camera only: the body stays at -0.5 + 0.35 = -0.15 until
    // SetCameraPreset(2) brings it to -0.5 + 0.5 = 0.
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
    // The swap is on the model only; the saved hair stays 35, which is what the restore must put
    // back on.
    EXPECT_EQ(save->GetItemState(ToPos(EquipPosition::Hair))->equipItemID, 35);
    ExpectNear(TargetPosition(), {0.0f, 1.32f, 0.0f});

    handler->RestoreMakeUpMode();
    host.RunFrame();
    EXPECT_EQ(At(EquipPosition::Hair)->Name(), "Hair_Long_01");
    EXPECT_TRUE(At(EquipPosition::Hat)->ActiveSelf());
    EXPECT_EQ(save->GetItemState(ToPos(EquipPosition::Hair))->equipItemID, 35);
    ExpectNear(CameraPosition(), before);
}

// The face framing holds while the menu is hidden and shown again; leaving
// make-up frames the user's preset for the menu state of then, orbit kept.
TEST_F(CameraPresetTest, MakeUpFramingSurvivesTheMenuTogglingAndLeavesToTheUsersPreset) {
    for (bool hiddenAtTheEnd : {false, true}) {
        SCOPED_TRACE(hiddenAtTheEnd ? "menu hidden when leaving" : "menu shown when leaving");
        // Both rounds share one handler, so each sets its own menu state. The preset call after it
        // zeroes the orbit, otherwise the second round's 20 degrees would be added to the first's.
        handler->SetMenuHide(false);
        handler->SetCameraPreset(0);
        Orbit(20.0f);
        handler->SetMakeUpMode();
        ExpectNear(TargetPosition(), {0.0f, 1.32f, 0.0f});
        handler->SetMenuHide(true);
        ExpectNear(TargetPosition(), {0.0f, 1.4f, 0.0f});
        // Preset 1 hidden without the user's 20 degrees: y is 1.4 + 0.02 and x is 0. The orbit
        // comes back only on leaving.
        ExpectNear(CameraPosition(), {0.0f, 1.42f, 0.93f});
        handler->SetMenuHide(false);
        ExpectNear(TargetPosition(), {0.0f, 1.32f, 0.0f});
        handler->SetMenuHide(hiddenAtTheEnd);

        handler->RestoreMakeUpMode();
        EXPECT_FALSE(handler->focusPreset);
        EXPECT_FLOAT_EQ(control->UserRotateX_Accum, 20.0f);
        ExpectNear(TargetPosition(), {0.0f, hiddenAtTheEnd ? 0.5f : 0.45f, 0.0f});
        const float distance = hiddenAtTheEnd ? 5.6f : 6.4f;
        // Height is left out, so the length in x and z equals the size of the preset's pos_z at
        // any orbit angle.
        EXPECT_NEAR(glm::length(glm::vec2(CameraPosition().x, CameraPosition().z)), distance, 1e-4f);
    }
}

// The shoe and sock lists frame the feet; another list gives the user's
// framing back, unless the user chose a preset meanwhile.
TEST_F(CameraPresetTest, ShoeAndSockListsFrameTheFeetUntilAnotherListOpens) {
    handler->SetCameraPreset(2);
    const glm::vec3 users = CameraPosition();
    handler->FrameItemList("hair");
    ExpectNear(CameraPosition(), users);
    handler->FrameItemList("shoes");
    EXPECT_EQ(handler->focusPreset, vestiqora::ModelHandler::kFeetPreset);
    // The height of the record with index 5 for the shown menu; its hidden height, 0.2, is
    // expected below once the menu is hidden.
    ExpectNear(TargetPosition(), {0.0f, -0.1f, 0.0f});
    handler->FrameItemList("socks");
    ExpectNear(TargetPosition(), {0.0f, -0.1f, 0.0f});
    handler->SetMenuHide(true);
    ExpectNear(TargetPosition(), {0.0f, 0.2f, 0.0f});
    // Shown again before the feet framing ends, because the position to compare with was taken
    // with the menu shown.
    handler->SetMenuHide(false);
    handler->FrameItemList("skirts");
    EXPECT_FALSE(handler->focusPreset);
    ExpectNear(CameraPosition(), users);

    handler->FrameItemList("shoes");
    handler->SetCameraPreset(1);  // the user's own choice ends the feet framing
    const glm::vec3 chosen = CameraPosition();
    handler->FrameItemList("skirts");
    ExpectNear(CameraPosition(), chosen);
    EXPECT_EQ(handler->curSelectedIndexCameraPreset, 1);
}

TEST_F(CameraPresetTest, MakeUpModeWithoutHairPutsNoneOnAndNoneBack) {
    handler->SetMakeUpMode();
    // -1 stands for no hair worn on entering, so the restore has nothing to put back and the slot
    // stays empty.
    EXPECT_EQ(handler->prevHairStyle, -1);
    EXPECT_EQ(At(EquipPosition::Hair), nullptr);
    handler->RestoreMakeUpMode();
    EXPECT_EQ(At(EquipPosition::Hair), nullptr);
}

TEST_F(CameraPresetTest, APresetWithoutARecordFramesNothing) {
    // A seated pose and preset 1 move body and camera off their starting places, so a fall back to
    // defaults would be noticed as well as a wrong framing. The table has no index 9.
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
