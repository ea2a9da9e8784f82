#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/model/PhysicalBoneCollider.h"
#include "app/model/PhysicalBoneFixture.h"
#include "engine/scene/Transform.h"

namespace {

using Shape = vestiqora::PhysicalBoneCollider::Shape;

class PhysicalBoneColliderTest : public modeltest::PhysicalBoneFixture {};

TEST_F(PhysicalBoneColliderTest, PushesABallOutOfEachShapeAlongTheShortestWay) {
    struct Case {
        const char* name;
        Shape shape;
        glm::vec3 ball;
        bool touches;
        glm::vec3 expected;  // where the ball ends up
    };
    // Each collider sits at (0, 1, 0) with its Offset (0, 0.5, 0) (object
    // space, the object doubled in size and turned 90 degrees about z, so
    // its y axis is world -x): centre (-1, 1, 0), sphere and capsule radius
    // 0.4 (0.2 scaled), capsule ends 0.6 either side along x, box half
    // extents 0.2 (x), 0.4 (y), 0.6 (z) in world space, the plane facing -x.
    const Case cases[] = {
        {"sphere, outside", Shape::Sphere, {0.0f, 1.0f, 0.0f}, false, {0.0f, 1.0f, 0.0f}},
        {"sphere, overlapping", Shape::Sphere, {-1.0f, 1.3f, 0.0f}, true, {-1.0f, 1.5f, 0.0f}},
        {"capsule, side", Shape::Capsule, {-1.5f, 1.0f, 0.3f}, true, {-1.5f, 1.0f, 0.5f}},
        {"capsule, end", Shape::Capsule, {-1.9f, 1.0f, 0.0f}, true, {-2.1f, 1.0f, 0.0f}},
        {"capsule, beyond the end", Shape::Capsule, {-2.2f, 1.0f, 0.0f}, false, {-2.2f, 1.0f, 0.0f}},
        {"box, near a face", Shape::Box, {-1.0f, 1.45f, 0.0f}, true, {-1.0f, 1.5f, 0.0f}},
        {"box, inside", Shape::Box, {-1.0f, 1.0f, 0.5f}, true, {-1.0f, 1.0f, 0.7f}},
        {"box, clear of it", Shape::Box, {-1.0f, 1.0f, 1.4f}, false, {-1.0f, 1.0f, 1.4f}},
        {"plane, behind it", Shape::Terrain, {3.0f, 0.0f, 3.0f}, true, {-1.1f, 0.0f, 3.0f}},
    };
    auto& object = host.CreateObject("Body");
    object.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    object.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& collider = object.AddComponent<vestiqora::PhysicalBoneCollider>();
    collider.Offset = {0.0f, 0.5f, 0.0f};
    collider.radius = 0.2f;
    collider.length = 0.6f;
    collider.size = {0.4f, 0.2f, 0.6f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collider.shape = c.shape;
        collider.DoUpdate();
        glm::vec3 ball = c.ball;
        EXPECT_EQ(collider.PushOut(ball, 0.1f), c.touches);
        EXPECT_LT(glm::distance(ball, c.expected), 1e-5f) << ball.x << " " << ball.y << " " << ball.z;
    }
}

// A chain hanging straight down through a collider bends round it and stays
// out of it, whatever the collider's shape.
TEST_F(PhysicalBoneColliderTest, HangingChainStaysOutOfSphereCapsuleAndBox) {
    struct Case {
        const char* name;
        Shape shape;
    };
    for (const Case c :
         {Case{"sphere", Shape::Sphere}, Case{"capsule", Shape::Capsule}, Case{"box", Shape::Box}}) {
        SCOPED_TRACE(c.name);
        SetFrameRate(30);
        modeltest::Rig rig = MakeRig("Hair", 5, {0, -1, 0});
        rig.chain->radius = 0.02f;
        rig.chain->gravity = {0.0f, -9.8f, 0.0f};
        rig.chain->stiffness = 20.0f;
        // Across the chain's path, a little to the side of it.
        auto& collider = AddCollider(c.name, c.shape, {0.03f, -0.3f, 0.0f});
        collider.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        collider.radius = 0.08f;
        collider.length = 0.3f;
        collider.size = glm::vec3(0.16f);
        rig.manager->addGlobalCollider(&collider);
        RunSeconds(3.0);
        for (auto* bone : rig.bones) {
            glm::vec3 p = bone->GetTransform().Position();
            EXPECT_FALSE(collider.PushOut(p, rig.chain->radius - 2e-3f)) << bone->Name();
        }
        // It went round on the far side from the collider's centre.
        EXPECT_LT(rig.bones[2]->GetTransform().Position().x, -0.05f);
        host.Destroy(rig.item);
        host.Destroy(&collider.GetGameObject());
        host.RunFrame();
    }
}

TEST_F(PhysicalBoneColliderTest, ChainIgnoresGlobalCollidersWhenToldAndAlwaysUsesItsOwn) {
    SetFrameRate(30);
    modeltest::Rig rig = MakeRig("Hair", 3, {0, -1, 0});
    auto& collider = AddCollider("Head", Shape::Sphere, {0.03f, -0.2f, 0.0f});
    collider.radius = 0.08f;
    rig.manager->addGlobalCollider(&collider);
    rig.chain->useGlobalColliders = false;
    RunSeconds(1.0);
    EXPECT_NEAR(rig.Tip().x, 0.0f, 1e-4f);  // passes through the global collider

    rig.chain->localColliders.emplace_back(&collider);
    RunSeconds(2.0);
    EXPECT_LT(rig.Tip().x, -0.05f);
}

}  // namespace
