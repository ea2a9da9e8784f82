// LookAtSolver: turning a head toward its target within the angle limit and
// by its weight, frame after frame, and doing nothing when it cannot or may not.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/HostFixture.h"
#include "engine/anim/LookAtSolver.h"

namespace {

using engine::GameObject;
using engine::LookAtSolver;

// Neither vector may have zero length, since both are normalised. The clamp is needed because
// rounding can push the dot product of parallel vectors just past 1, where acos gives NaN.
float Degrees(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Sets up a neck, its head and a target with known angles between them, and lets host frames run a
// LookAtSolver placed on the neck. Tests set the solver's limit, weight and forward axis, run
// frames, and measure where the head faces in the world. The resting rotation is kept so that each
// case can start from the same pose.
class LookAtSolverTest : public enginetest::HostFixture {
protected:
    // A neck turned 45 degrees about y holding a head turned back, so the
    // head faces +z in the world; the target is straight to its right (+x).
    LookAtSolverTest()
        : neck(host.CreateObject("Neck")),
          head(neck.CreateChild("Head")),
          target(host.CreateObject("Camera")) {
        neck.GetTransform().SetLocalPosition({0, 1, 0});
        neck.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
        head.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0)));
        // The head sits at the neck's own position, (0, 1, 0), so a target at the same height lies
        // exactly along +x, 90 degrees from the head's +z.
        target.GetTransform().SetPosition({10, 1, 0});
        restingLocal = head.GetTransform().LocalRotation();
    }

    LookAtSolver& AddSolver(float maxAngle, float weight) {
        auto& solver = neck.AddComponent<LookAtSolver>();
        solver.head = &head;
        solver.target = &target;
        solver.maxAngle = maxAngle;
        solver.weight = weight;
        return solver;
    }
    // Uses the world rotation, so the neck's 45 degrees are included, and the solver's own forward
    // axis, so it also fits a bone that does not point along z.
    glm::vec3 Facing(const LookAtSolver& solver) const {
        return head.GetTransform().Rotation() * glm::vec3(solver.forwardX, solver.forwardY, solver.forwardZ);
    }

    GameObject& neck;
    GameObject& head;
    GameObject& target;
    glm::quat restingLocal;
};

// The target is 90 degrees away. A limit of 120 must not overshoot it, a limit of 30 stops the
// turn at 30, and a weight of 0.5 gives half the turn, 45.
TEST_F(LookAtSolverTest, TurnsTheHeadTowardTheTargetWithinTheLimitByItsWeightEveryFrame) {
    struct Case {
        float maxAngle;
        float weight;
        float turned;  // degrees away from +z, toward +x
    };
    for (const Case& c :
         {Case{90, 1, 90}, Case{120, 1, 90}, Case{30, 1, 30}, Case{90, 0.5f, 45}, Case{90, 0, 0}}) {
        head.GetTransform().SetLocalRotation(restingLocal);
        auto& solver = AddSolver(c.maxAngle, c.weight);
        // Nothing animates the head here: turns must not add up over frames.
        for (int frame = 1; frame <= 3; ++frame) {
            // If each turn started from the last one, the limit of 30 would reach 60 in the second
            // frame, and the half weight 67.5.
            host.RunFrame();
            const glm::vec3 facing = Facing(solver);
            EXPECT_NEAR(Degrees(facing, {0, 0, 1}), c.turned, 0.01f)
                << c.maxAngle << "/" << c.weight << " frame " << frame;
            // The angles to +z and to +x add up to 90 only when the head turns in the level plane
            // between them, so the two checks together fix the direction and not just its size.
            EXPECT_NEAR(Degrees(facing, {1, 0, 0}), 90.0f - c.turned, 0.01f) << c.maxAngle << "/" << c.weight;
        }
        host.Destroy(&solver);
        // The frame completes the removal, so that no earlier solver turns the head in the next
        // case.
        host.RunFrame();
    }
}

TEST_F(LookAtSolverTest, UsesTheHeadsOwnForwardAxisAndFollowsAMovingTarget) {
    // A bone whose +y points along the world's +z.
    head.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0)) *
                                         glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto& solver = AddSolver(90, 1);
    solver.forwardX = 0;
    solver.forwardY = 1;
    solver.forwardZ = 0;
    host.RunFrame();
    EXPECT_NEAR(Degrees(Facing(solver), {1, 0, 0}), 0.0f, 0.01f);
    // Straight above the head: 90 degrees from its own +z facing, which is just within the limit.
    target.GetTransform().SetPosition({0, 11, 0});
    host.RunFrame();
    EXPECT_NEAR(Degrees(Facing(solver), {0, 1, 0}), 0.0f, 0.01f)
        << "turned from the head's own facing, not the last turn";
}

TEST_F(LookAtSolverTest, DoesNothingWithoutHeadOrTargetOrWhenDisabledAndGivesTheFacingBackWhenSwitchedOff) {
    struct Case {
        const char* what;
        bool hasHead, hasTarget, enabled;
    };
    for (const Case& c : {Case{"no head", false, true, true}, Case{"no target", true, false, true},
                          Case{"disabled", true, true, false}}) {
        head.GetTransform().SetLocalRotation(restingLocal);
        auto& solver = AddSolver(90, 1);
        if (!c.hasHead) solver.head = nullptr;
        if (!c.hasTarget) solver.target = nullptr;
        // Switched off before its first frame, so the solver has had no chance to turn the head.
        solver.SetEnabled(c.enabled);
        host.RunFrames(2);
        // Compared exactly: the solver must not write the rotation at all, not even a nearly equal
        // one.
        EXPECT_EQ(head.GetTransform().LocalRotation(), restingLocal) << c.what;
        host.Destroy(&solver);
        host.RunFrame();
    }

    head.GetTransform().SetLocalRotation(restingLocal);
    auto& solver = AddSolver(90, 1);
    host.RunFrame();
    // Makes sure the head did turn, or the check after switching off would pass without anything
    // having been given back.
    ASSERT_NE(head.GetTransform().LocalRotation(), restingLocal);
    solver.SetEnabled(false);
    // No frame runs in between, so SetEnabled itself has to restore the facing. A small rounding
    // difference or a flipped sign is allowed here.
    EXPECT_NEAR(std::abs(glm::dot(head.GetTransform().LocalRotation(), restingLocal)), 1.0f, 1e-6f);
}

}  // namespace
