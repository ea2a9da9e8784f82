// Expressions, poses with the model height, and the look-at switch.
#include "app/model/ModelFixture.h"

namespace modeltest {
namespace {

using vestiqora::ModelHandler;

// Drives the handler through its facial and animation items and the look-at switch, then reads the
// result from the meshes, transforms, animators and solvers. Expected numbers come from the
// fixture's kExpression and kAnimation tables, so a change there has to be matched here. The
// helpers turn a mesh's shape weights into a list that can be compared whole, which also catches a
// weight left over on another shape.
class ModelFaceTest : public ModelFixture {
protected:
    std::vector<float> Weights(const char* part) const {
        auto* renderer = Part(part)->GetComponent<engine::SkinnedMeshRenderer>();
        std::vector<float> out;
        for (int i = 0; i < renderer->BlendShapeCount(); ++i) out.push_back(renderer->GetBlendShapeWeight(i));
        return out;
    }
    // A negative index gives a list of zeros, matching the -1 that means no shape in the table.
    static std::vector<float> OneShape(int count, int index, float weight) {
        std::vector<float> out(static_cast<std::size_t>(count), 0.0f);
        if (index >= 0) out[static_cast<std::size_t>(index)] = weight;
        return out;
    }
};

TEST_F(ModelFaceTest, AnExpressionReplacesThePreviousOneOnAllFourMeshes) {
    handler->AttachItem(3, "facial");
    EXPECT_EQ(Weights("Eye"), OneShape(kEyeShapes, 5, 100.0f));
    EXPECT_EQ(Weights("EyeBrow"), OneShape(kBrowShapes, 3, 50.0f));
    EXPECT_EQ(Weights("EyeLid"), OneShape(kEyeShapes, 5, 100.0f));
    EXPECT_EQ(Weights("BaseHead"), OneShape(kFaceShapes, 5, 80.0f));

    // Expression 0 sets just the mouth, so the eye, brow and lid weights from expression 3 must be
    // cleared, not kept.
    handler->AttachItem(0, "facial");
    EXPECT_EQ(Weights("Eye"), OneShape(kEyeShapes, -1, 0.0f));
    EXPECT_EQ(Weights("EyeBrow"), OneShape(kBrowShapes, -1, 0.0f));
    EXPECT_EQ(Weights("EyeLid"), OneShape(kEyeShapes, -1, 0.0f));
    EXPECT_EQ(Weights("BaseHead"), OneShape(kFaceShapes, 0, 30.0f));
}

TEST_F(ModelFaceTest, NoMouthShapeLeavesEveryMouthShapeAtZero) {
    handler->AttachItem(3, "facial");
    // Expression 3 comes first to put mouth shape 5 at 80; otherwise the zeros checked below would
    // prove nothing.
    handler->AttachItem(7, "facial");
    EXPECT_EQ(Weights("BaseHead"), OneShape(kFaceShapes, -1, 0.0f));
    EXPECT_EQ(Weights("Eye"), OneShape(kEyeShapes, 6, 100.0f));
}

TEST_F(ModelFaceTest, AShapeOutsideTheMeshOnlyZeroesAndObjectsWithoutSkinAreLeftAlone) {
    handler->AttachItem(3, "facial");
    // The eye has shape 5 at 100 from expression 3. Index 40 is beyond its seven shapes, so the
    // old weight is cleared and no new one is set.
    ModelHandler::SetBlendShapeWeight(Part("Eye"), 40, 100.0f);
    EXPECT_EQ(Weights("Eye"), OneShape(kEyeShapes, -1, 0.0f));
    ModelHandler::SetBlendShapeWeight(Part("Body"), 0, 100.0f);  // no skinned mesh: nothing happens
    ModelHandler::SetBlendShapeWeight(nullptr, 0, 100.0f);
}

// One pose with the camera lift in force, and the height and seated flag it should produce.
struct PoseCase {
    int32_t id;
    float cameraMode;
    float expectedHeight;
    bool sitting;
};

TEST_F(ModelFaceTest, PosesSetTheHeightWithTheCameraLiftOnlyWhenSeated) {
    // Pose 5 is seated: -0.5 + 0.3 = -0.2. Pose 4 has the same offset but stands, so the lift is
    // ignored and -0.5 remains. The seated pose comes first, so the flag must also go back to
    // false.
    const PoseCase cases[] = {{5, 0.3f, -0.2f, true}, {4, 0.3f, -0.5f, false}, {0, 0.3f, 0.0f, false}};
    // Uneven x and z values show that a pose changes the height alone.
    handler->baseBody->GetTransform().SetPosition({0.25f, 1.0f, -0.75f});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        handler->ModelOffsetY_CameraMode = c.cameraMode;
        handler->AttachItem(c.id, "animation");
        const glm::vec3 position = handler->baseBody->GetTransform().Position();
        EXPECT_NEAR(position.y, c.expectedHeight, 1e-6f);
        EXPECT_FLOAT_EQ(position.x, 0.25f);
        EXPECT_FLOAT_EQ(position.z, -0.75f);
        EXPECT_EQ(handler->isSittingMotion, c.sitting);
    }
}

TEST_F(ModelFaceTest, APoseRestartsTheBodyAndEveryWornObjectInTheNewState) {
    for (auto [id, type] : {std::pair{34, "hair"}, {101, "shirts"}, {300, "shoes"}}) Wear(id, type);
    // Lets the animators move on first, so that a time of 0 after the new pose proves a restart.
    host.RunFrames(9);
    handler->AttachItem(5, "animation");
    EXPECT_EQ(handler->currentAnimName, "Pose_SeatedFloor_01");
    const auto animators = Animators();
    ASSERT_EQ(animators.size(), 4u);  // body, hair, top, shoes
    for (auto* animator : animators) {
        EXPECT_EQ(animator->CurrentState(), "Pose_SeatedFloor_01");
        EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
        // The expected 0.7 equals the offset_y of the worn shoes, row 300 in kCloths, and is
        // checked on the body and the items alike.
        EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.7f);
    }
}

TEST_F(ModelFaceTest, LookAtWithoutATopTurnsTheHeadOnly) {
    handler->ToggleLookAtCamera(true);
    EXPECT_TRUE(handler->bOnLookAtCamera);
    EXPECT_EQ(handler->lookAtHead->target, camera);
    EXPECT_TRUE(handler->lookAtHead->Enabled());
    EXPECT_EQ(handler->lookAtOuterNeck->target, camera);
    EXPECT_TRUE(handler->lookAtOuterNeck->Enabled());
    // With no top there is no neck to turn, so the solver is enabled but has no bone.
    EXPECT_EQ(handler->lookAtOuterNeck->head, nullptr);
    const glm::quat before = Part("Body/Hips/Neck/HeadBone")->GetTransform().LocalRotation();
    // Moved off to the side so that facing it requires a visible turn, which happens in the next
    // frame.
    camera->GetTransform().SetPosition({3.0f, 1.5f, 3.0f});
    host.RunFrame();
    EXPECT_NE(Part("Body/Hips/Neck/HeadBone")->GetTransform().LocalRotation(), before);

    handler->ToggleLookAtCamera(false);
    EXPECT_FALSE(handler->lookAtHead->Enabled());
    EXPECT_FALSE(handler->lookAtOuterNeck->Enabled());
    EXPECT_EQ(handler->lookAtHead->target, camera);  // targets stay
}

TEST_F(ModelFaceTest, LookAtWithATopAimsItsNeckToo) {
    Wear(101, "shirts");
    handler->ToggleLookAtCamera(true);
    // The top also has a deeper Head under Armature/Spine; the one under Collar must be chosen.
    EXPECT_EQ(handler->lookAtOuterNeck->head, At(EquipPosition::UpperCloth)->Find("Collar/Head"));
    EXPECT_TRUE(handler->lookAtOuterNeck->Enabled());
}

}  // namespace
}  // namespace modeltest
