// World-space views through a parent chain, re-parenting, and finding
// objects by path and by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/HostFixture.h"

namespace {

using engine::GameObject;

MATCHER_P(NearVec, expected, "") {
    return glm::all(glm::lessThan(glm::abs(arg - expected), glm::vec3(1e-4f)));
}

// Rotations equal up to sign (q and -q are the same rotation).
MATCHER_P(SameRotation, expected, "") { return std::abs(glm::dot(arg, expected)) > 1.0f - 1e-5f; }

glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

class TransformTest : public enginetest::HostFixture {
protected:
    // Root at (10,0,0) turned 90° about Y and scaled 2; Arm one unit along
    // the root's x, turned 90° about X; Hand one unit along the arm's y.
    TransformTest()
        : root(host.CreateObject("Root")), arm(root.CreateChild("Arm")), hand(arm.CreateChild("Hand")) {
        root.GetTransform().SetLocalPosition({10, 0, 0});
        root.GetTransform().SetLocalRotation(AboutY(90));
        root.GetTransform().SetLocalScale(glm::vec3(2));
        arm.GetTransform().SetLocalPosition({1, 0, 0});
        arm.GetTransform().SetLocalRotation(AboutX(90));
        hand.GetTransform().SetLocalPosition({0, 1, 0});
    }

    GameObject& root;
    GameObject& arm;
    GameObject& hand;
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParentChain) {
    // Root's x axis points along world -z after the turn, two units long.
    EXPECT_THAT(arm.GetTransform().Position(), NearVec(glm::vec3(10, 0, -2)));
    // The arm's y axis is the root's z axis, i.e. world +x.
    EXPECT_THAT(hand.GetTransform().Position(), NearVec(glm::vec3(12, 0, -2)));
    EXPECT_THAT(hand.GetTransform().Rotation(), SameRotation(AboutY(90) * AboutX(90)));
    EXPECT_THAT(hand.GetTransform().Forward(), NearVec(glm::vec3(0, -1, 0)));
    EXPECT_THAT(arm.GetTransform().InverseTransformPoint(hand.GetTransform().Position()),
                NearVec(glm::vec3(0, 1, 0)));
}

TEST_F(TransformTest, SettingWorldPoseUnderAParentSetsTheMatchingLocalPose) {
    hand.GetTransform().SetPosition({0, 5, 0});
    hand.GetTransform().SetRotation(AboutY(-30));
    EXPECT_THAT(hand.GetTransform().Position(), NearVec(glm::vec3(0, 5, 0)));
    EXPECT_THAT(hand.GetTransform().Rotation(), SameRotation(AboutY(-30)));
    EXPECT_THAT(hand.GetTransform().LocalRotation(),
                SameRotation(glm::inverse(AboutY(90) * AboutX(90)) * AboutY(-30)));
}

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReparentTest, SetParentKeepsTheWorldPoseOnlyWhenAskedTo) {
    const bool worldPositionStays = GetParam();
    auto& other = host.CreateObject("Other");
    other.GetTransform().SetLocalPosition({-3, 4, 0});
    other.GetTransform().SetLocalRotation(AboutX(45));
    const auto worldPosition = hand.GetTransform().Position();
    const auto worldRotation = hand.GetTransform().Rotation();
    const auto localPosition = hand.GetTransform().LocalPosition();
    const auto localRotation = hand.GetTransform().LocalRotation();

    hand.SetParent(&other, worldPositionStays);
    ASSERT_EQ(hand.Parent(), &other);
    EXPECT_EQ(arm.ChildCount(), 0u);
    if (worldPositionStays) {
        EXPECT_THAT(hand.GetTransform().Position(), NearVec(worldPosition));
        EXPECT_THAT(hand.GetTransform().Rotation(), SameRotation(worldRotation));
    } else {
        EXPECT_THAT(hand.GetTransform().LocalPosition(), NearVec(localPosition));
        EXPECT_THAT(hand.GetTransform().LocalRotation(), SameRotation(localRotation));
    }

    // To the scene root: the world pose becomes the local one.
    const auto beforeRoot = hand.GetTransform().Position();
    hand.SetParent(nullptr, true);
    EXPECT_EQ(hand.Parent(), nullptr);
    EXPECT_EQ(hand.GetScene(), &host.Scenes().ActiveScene());
    EXPECT_THAT(hand.GetTransform().LocalPosition(), NearVec(beforeRoot));
}

INSTANTIATE_TEST_SUITE_P(WorldPositionStays, ReparentTest, ::testing::Bool());

TEST_F(TransformTest, SetParentUnderAnInactiveParentDisablesAndBackEnables) {
    auto& shelf = host.CreateObject("Shelf");
    shelf.SetActive(false);
    auto& probe = AddProbe(hand, "hand");
    journal.Take();

    hand.SetParent(&shelf);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"hand.OnDisable"}));
    EXPECT_FALSE(probe.IsActiveAndEnabled());
    hand.SetParent(&arm);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"hand.OnEnable"}));
}

struct FindCase {
    const char* path;
    const char* expected;  // nullptr: nothing found
};

class FindPathTest : public enginetest::HostFixture, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindPathTest, FindFollowsAPathOfChildNames) {
    auto& root = host.CreateObject("Root");
    auto& canvas = root.CreateChild("Canvas");
    canvas.CreateChild("Panel").CreateChild("Button");
    canvas.CreateChild("Panel2");
    root.CreateChild("Button");

    const auto& c = GetParam();
    auto* found = root.Find(c.path);
    if (!c.expected) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    ASSERT_NE(found, nullptr);
    // Report the path from the root, so that two objects of the same name differ.
    std::string path;
    for (auto* o = found; o != &root; o = o->Parent()) path = "/" + o->Name() + path;
    EXPECT_EQ(path, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FindPathTest,
    ::testing::Values(FindCase{"Canvas", "/Canvas"}, FindCase{"Canvas/Panel", "/Canvas/Panel"},
                      FindCase{"Canvas/Panel/Button", "/Canvas/Panel/Button"}, FindCase{"Button", "/Button"},
                      FindCase{"Panel", nullptr}, FindCase{"Canvas/Missing", nullptr},
                      FindCase{"Missing/Panel", nullptr}, FindCase{"Canvas/Panel/Button/Deeper", nullptr},
                      FindCase{"", nullptr}));

TEST_F(TransformTest, FindInChildrenSearchesDepthFirst) {
    // The nested Label comes first in depth-first order, the shallow one
    // first in breadth-first order.
    auto& nested = arm.CreateChild("Deep").CreateChild("Label");
    root.CreateChild("Label");
    EXPECT_EQ(root.FindInChildren("Label"), &nested);
    EXPECT_EQ(root.FindInChildren("Hand"), &hand);
    EXPECT_EQ(root.FindInChildren("Root"), nullptr);
    EXPECT_EQ(hand.FindInChildren("Label"), nullptr);
}

}  // namespace
