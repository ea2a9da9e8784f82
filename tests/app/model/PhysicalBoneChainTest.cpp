/*
 * Builds small bone chains, runs them on a controlled clock and judges the simulation by where the
 * bones end up. A test sets the frame rate first, makes a rig, changes the chain or its manager,
 * runs frames and then reads world positions. Bones sit 0.1 apart, so a chain's straight pose can
 * be worked out by hand and any stretching measured. Tests that loop over several cases destroy
 * the rig and run one more frame, so that it is gone before the next one is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/model/PhysicalBone.h"
#include "app/model/PhysicalBoneFixture.h"
#include "engine/scene/Transform.h"

namespace {

using modeltest::Rig;

class PhysicalBoneChainTest : public modeltest::PhysicalBoneFixture {
protected:
    static std::vector<glm::vec3> Positions(const Rig& rig) {
        std::vector<glm::vec3> out;
        for (auto* bone : rig.bones) out.push_back(bone->GetTransform().Position());
        return out;
    }
    // Walks from the root to the tip and returns the largest gap error. A NaN position would go
    // unnoticed, because std::max keeps its first argument when the comparison is false, so
    // finiteness needs its own check.
    static float WorstLengthError(const Rig& rig, float spacing) {
        float worst = 0.0f;
        glm::vec3 previous = rig.root->GetTransform().Position();
        for (auto* bone : rig.bones) {
            const glm::vec3 p = bone->GetTransform().Position();
            worst = std::max(worst, std::abs(glm::distance(p, previous) - spacing));
            previous = p;
        }
        return worst;
    }
    // The pose a chain along +x settles in under sideways gravity.
    std::vector<glm::vec3> SettledUnderGravity(int fps) {
        SetFrameRate(fps);
        Rig rig = MakeRig("Tail", 4, {1, 0, 0});
        rig.chain->gravity = {0.0f, -9.8f, 0.0f};
        RunSeconds(6.0);
        auto pose = Positions(rig);
        host.Destroy(rig.item);
        host.RunFrame();
        return pose;
    }
};

TEST_F(PhysicalBoneChainTest, SwaysAfterAPushAndSettlesBackAtEitherFrameRate) {
    for (int fps : {30, 120}) {
        SCOPED_TRACE(fps);
        SetFrameRate(fps);
        Rig rig = MakeRig("Hair", 4, {1, 0, 0});
        RunSeconds(0.5);
        rig.item->GetTransform().SetPosition(rig.item->GetTransform().Position() + glm::vec3(0, 0, 0.3f));
        // Taken after the push, so it is the new resting place of the tip: four bones of 0.1 put
        // it 0.4 along x from the moved root.
        const glm::vec3 rest = rig.root->GetTransform().Position() + glm::vec3(0.4f, 0, 0);
        float sway = 0.0f, lengthError = 0.0f;
        // Half a second at either rate: 15 frames at 30, 60 frames at 120.
        for (int frame = 0; frame < fps / 2; ++frame) {
            host.RunFrame();
            sway = std::max(sway, glm::distance(rig.Tip(), rest));
            lengthError = std::max(lengthError, WorstLengthError(rig, 0.1f));
        }
        EXPECT_GT(sway, 0.05f);
        EXPECT_LT(lengthError, 1e-4f);
        RunSeconds(4.0);
        EXPECT_LT(glm::distance(rig.Tip(), rest), 1e-3f);
        host.Destroy(rig.item);
        host.RunFrame();
    }
}

TEST_F(PhysicalBoneChainTest, SettledPoseIsTheSameAtThirtyAndOneHundredTwentyFrames) {
    const auto at30 = SettledUnderGravity(30);
    const auto at120 = SettledUnderGravity(120);
    ASSERT_EQ(at30.size(), at120.size());
    for (std::size_t i = 0; i < at30.size(); ++i) EXPECT_LT(glm::distance(at30[i], at120[i]), 1e-4f) << i;
    // Gravity really bent it: the tip hangs well below the straight pose.
    EXPECT_LT(at30.back().y, -0.05f);
}

TEST_F(PhysicalBoneChainTest, ZeroVelocityScaleCarriesTheChainAlongWithoutSway) {
    SetFrameRate(30);
    Rig rig = MakeRig("Hair", 3, {0, -1, 0});
    rig.chain->globalVelocityScale = glm::vec3(0.0f);
    RunSeconds(0.5);
    rig.item->GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    for (int frame = 0; frame < 10; ++frame) {
        // Checked in every frame, because a sway that had died down by the tenth would be missed
        // at the end. Three bones of 0.1 hang to -0.3, and the item moved 2 along z.
        host.RunFrame();
        EXPECT_LT(glm::distance(rig.Tip(), glm::vec3(0.0f, -0.3f, 2.0f)), 1e-4f);
    }
}

TEST_F(PhysicalBoneChainTest, HugeFrameAndStiffSpringStayFiniteAndKeepLengths) {
    SetFrameRate(30);
    Rig rig = MakeRig("Hair", 6, {1, 0, 0});
    rig.chain->stiffness = 1.0e7f;
    rig.chain->gravity = {0.0f, -1.0e4f, 0.0f};
    rig.manager->force = {3.0e4f, 0.0f, 0.0f};
    host.RunFrames(3);
    // The fixed frame rate is lifted so that the next frame can span the 100000 seconds added to
    // the clock; it is set again afterwards.
    host.GetTime().targetFrameRate = -1;
    clock.Advance(1.0e5);
    host.RunFrame();
    SetFrameRate(30);
    host.RunFrames(30);
    // Needed beside the length check, which NaN positions would pass.
    EXPECT_TRUE(rig.Finite());
    EXPECT_LT(WorstLengthError(rig, 0.1f), 1e-4f);
}

TEST_F(PhysicalBoneChainTest, FollowsTheAnimatedPoseAsItsRest) {
    SetFrameRate(30);
    Rig rig = MakeRig("Hair", 2, {0, -1, 0});
    const glm::quat animated = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
    // An animator writes the first bone's pose in every frame's update.
    AddProbe(*rig.item, "animator").onUpdate = [&](enginetest::Probe&) {
        rig.bones[0]->GetTransform().SetLocalRotation(animated);
    };
    RunSeconds(3.0);
    // The first bone stays 0.1 below the root and its 40 degree turn swings the second one, which
    // should settle near (0.064, -0.177, 0).
    const glm::vec3 expected = glm::vec3(0, -0.1f, 0) + animated * glm::vec3(0, -0.1f, 0);
    const glm::vec3 bone2 = rig.bones[1]->GetTransform().Position();
    EXPECT_LT(glm::distance(bone2, expected), 1e-3f);
}

TEST_F(PhysicalBoneChainTest, FrozenBoneKeepsItsAnimatedPoseAndLimitsHoldUnderStrongForce) {
    struct Case {
        const char* name;
        bool freeze;
        bool limit;
        glm::vec3 hinge;
        float maxAngleSeen;  // degrees the first bone may turn from straight down
    };
    for (const Case c :
         {Case{"free", false, false, {}, 180.0f}, Case{"frozen", true, false, {}, 0.01f},
          Case{"cone", false, true, {}, 30.0f}, Case{"hinge", false, true, {1, 0, 0}, 30.0f}}) {
        SCOPED_TRACE(c.name);
        SetFrameRate(30);
        Rig rig = MakeRig("Hair", 2, {0, -1, 0});
        rig.chain->rotationLimit = c.limit;
        rig.chain->maxRotationAngle = 30.0f;
        rig.chain->rotationAxis = c.hinge;
        if (c.freeze) rig.chain->boneAttributes["Bone1"].freezed = true;
        // The push has an x and a z part, so the hinge case also shows that the x part is held
        // back.
        rig.manager->force = {200.0f, 0.0f, 200.0f};
        RunSeconds(2.0);
        const glm::vec3 dir =
            glm::normalize(rig.bones[1]->GetTransform().Position() - rig.bones[0]->GetTransform().Position());
        // Rounding can lift the dot product of two unit vectors just above 1, where acos gives
        // NaN; the clamp prevents that.
        const float angle =
            glm::degrees(std::acos(std::clamp(glm::dot(dir, glm::vec3(0, -1, 0)), -1.0f, 1.0f)));
        EXPECT_LE(angle, c.maxAngleSeen + 0.05f);
        if (!c.freeze) {
            EXPECT_GT(angle, 29.0f);  // the force really pushed it
        }
        // The hinge about x lets the bone swing only in the y-z plane.
        if (c.hinge.x != 0.0f) {
            EXPECT_NEAR(dir.x, 0.0f, 1e-3f);
        }
        host.Destroy(rig.item);
        host.RunFrame();
    }
}

TEST_F(PhysicalBoneChainTest, BetweenStepsTheTweenedPoseLeadsTheLastStep) {
    SetFrameRate(120);
    Rig rig = MakeRig("Hair", 2, {0, -1, 0});
    rig.manager->force = {30.0f, 0.0f, 0.0f};
    // At 120 frames a step falls due every other frame; the frame after one
    // shows the chain half a step further on.
    auto runUntilJustStepped = [&] {
        host.RunFrames(2);
        // The time left over is near 0 or near half a step. If it is near half, one more frame
        // completes the step and brings it back to about 0.
        if (rig.manager->time > 0.25f * rig.manager->dt) host.RunFrame();
        ASSERT_LT(rig.manager->time, 0.25f * rig.manager->dt);
    };
    runUntilJustStepped();
    const float stepped = rig.Tip().x;
    host.RunFrame();
    // The steady force is still carrying the chain towards +x, so a pose half a step ahead must
    // lie further out.
    EXPECT_GT(rig.Tip().x, stepped);
    rig.chain->smoothTweening = false;
    // The chain is lined up with a step again, so that the next frame falls between steps and must
    // leave the tip where it was.
    runUntilJustStepped();
    const float heldStep = rig.Tip().x;
    host.RunFrame();
    EXPECT_FLOAT_EQ(rig.Tip().x, heldStep);
}

TEST_F(PhysicalBoneChainTest, DestroyedBoneRebuildsTheChainWithoutIt) {
    SetFrameRate(30);
    Rig rig = MakeRig("Hair", 3, {0, -1, 0});
    rig.manager->force = {10.0f, 0.0f, 0.0f};
    host.RunFrames(5);
    host.Destroy(rig.bones[2]);
    // The rig holds plain pointers, so the destroyed bone has to leave the list before Finite
    // reads the rig.
    rig.bones.pop_back();
    host.RunFrames(10);
    EXPECT_TRUE(rig.Finite());
    EXPECT_GT(rig.bones[1]->GetTransform().Position().x, 0.01f);
}

}  // namespace
