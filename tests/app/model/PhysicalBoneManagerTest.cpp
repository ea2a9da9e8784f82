/*
 * Drives a spring-bone manager frame by frame on the simulated clock and checks what reaches its
 * chains: whole steps or a fraction of one, the force, the colliders and the step length. The
 * fixture swaps the chain for a recorder, so the numbers come from the manager alone and no bone
 * moves. A test sets its inputs and a frame rate, runs frames and reads the recorded calls,
 * clearing them where earlier frames must not count. The layout tests at the end load real chains
 * from scene JSON instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/model/PhysicalBoneFixture.h"
#include "app/model/PhysicalBoneManager.h"
#include "app/model/PhysicalBoneWindZone.h"
#include "engine/scene/LayoutBuilder.h"
#include "engine/scene/SceneManager.h"

namespace {

using vestiqora::PhysicalBone;
using vestiqora::PhysicalBoneCollider;
using vestiqora::PhysicalBoneManager;
using vestiqora::PhysicalBoneWindZone;

// A chain that notes what the manager hands it instead of simulating.
class RecordingBone : public PhysicalBone {
public:
    // One call from the manager. A simple update carries no force, colliders or step length, so
    // those fields are stored as zero and mean something only when full is true.
    struct Call {
        bool full;  // DoUpdate rather than DoSimpleUpdate
        float stepsOrFraction;
        glm::vec3 force;
        std::size_t colliders;
        float stepLength;
    };
    std::vector<Call> calls;

    // Neither override calls the base class, so the bones stay put and a test sees only the
    // arguments.
    void DoUpdate(const glm::vec3& force, const std::vector<engine::Handle<PhysicalBoneCollider>>& colliders,
                  float steps, const glm::vec3&, float stepLength) override {
        calls.push_back({true, steps, force, colliders.size(), stepLength});
    }
    void DoSimpleUpdate(const glm::vec3&, float fraction) override {
        calls.push_back({false, fraction, glm::vec3(0.0f), 0, 0.0f});
    }
};

class PhysicalBoneManagerTest : public modeltest::PhysicalBoneFixture {
protected:
    PhysicalBoneManagerTest() {
        item = &host.CreateObject("Hair");
        bone = &item->AddComponent<RecordingBone>();
        manager = &item->AddComponent<PhysicalBoneManager>();
        manager->addBoneRoot(bone);
        manager->SetRandomSource([] { return 0.0f; });
    }

    engine::GameObject* item;
    RecordingBone* bone;
    PhysicalBoneManager* manager;
};

// The three rates run on the same manager, one after the other, so time left over from one case
// carries into the next.
TEST_F(PhysicalBoneManagerTest, StepsAtItsOwnRateWhateverTheFrameRate) {
    struct Case {
        int fps;
        int fullCalls, simpleCalls;  // over one second
        float stepsPerFullCall;
    };
    // At 60 steps a second, a frame of 1/30 s holds two steps and one of 1/60 s holds one. A frame
    // of 1/120 s holds half a step, so a full update of one step comes every second frame and a
    // simple one in between: 60 + 60 calls.
    for (const Case c : {Case{30, 30, 0, 2.0f}, Case{60, 60, 0, 1.0f}, Case{120, 60, 60, 1.0f}}) {
        SCOPED_TRACE(c.fps);
        bone->calls.clear();
        SetFrameRate(c.fps);
        RunSeconds(1.0);
        int full = 0, simple = 0;
        float steps = 0.0f;
        for (const auto& call : bone->calls) {
            if (call.full) {
                ++full;
                steps += call.stepsOrFraction;
                EXPECT_FLOAT_EQ(call.stepLength, 1.0f / 60.0f);
            } else {
                ++simple;
                EXPECT_NEAR(call.stepsOrFraction, 0.5f, 1e-3f);
            }
        }
        // A step may fall into the next second by rounding; no more.
        EXPECT_NEAR(full, c.fullCalls, 1);
        EXPECT_NEAR(simple, c.simpleCalls, 1);
        EXPECT_NEAR(steps, 60.0f, 1.0f);
        EXPECT_NEAR(steps / static_cast<float>(full), c.stepsPerFullCall, 0.05f);
    }
}

TEST_F(PhysicalBoneManagerTest, AtOneHundredTwentyFramesEveryOtherFrameOnlyShowsHalfAStep) {
    SetFrameRate(120);
    host.RunFrames(9);
    bone->calls.clear();
    host.RunFrames(6);
    ASSERT_EQ(bone->calls.size(), 6u);
    for (std::size_t i = 1; i < bone->calls.size(); ++i)
        EXPECT_NE(bone->calls[i].full, bone->calls[i - 1].full);
}

// A frame of a million seconds would owe 60 million steps. The manager runs 15, or 0.25 s of
// simulation, and drops the rest.
TEST_F(PhysicalBoneManagerTest, ALongStallRunsABoundedNumberOfSteps) {
    SetFrameRate(30);
    host.RunFrames(2);
    bone->calls.clear();
    host.GetTime().targetFrameRate = -1;  // the next frame lasts as long as the clock says
    clock.Advance(1.0e6);
    host.RunFrame();
    ASSERT_EQ(bone->calls.size(), 1u);
    EXPECT_TRUE(bone->calls[0].full);
    EXPECT_FLOAT_EQ(bone->calls[0].stepsOrFraction, 15.0f);
    // Less than one step may stay in the backlog; otherwise the following frames would run the
    // maximum too until the stall was paid off.
    EXPECT_LT(manager->time, manager->dt);
}

// Five seconds of backlog would push the first frame to the limit of 15 steps. Getting 2, the
// share of one 1/30 s frame, shows that the start cleared it.
TEST_F(PhysicalBoneManagerTest, BacklogStartsEmptyWhenTheManagerStarts) {
    manager->time = 5.0f;
    SetFrameRate(30);
    host.RunFrame();
    ASSERT_EQ(bone->calls.size(), 1u);
    EXPECT_FLOAT_EQ(bone->calls[0].stepsOrFraction, 2.0f);
}

// The working chain must still get one call a frame with an inactive, a disabled and a destroyed
// one listed after it.
TEST_F(PhysicalBoneManagerTest, SkipsWhatDoesNotRunAndDoesNothingWhenDisabled) {
    auto& other = item->CreateChild("Other");
    auto& inactive = other.AddComponent<RecordingBone>();
    auto& disabled = item->AddComponent<RecordingBone>();
    auto& destroyed = item->AddComponent<RecordingBone>();
    manager->addBoneRoot(&inactive);
    manager->addBoneRoot(&disabled);
    manager->addBoneRoot(&destroyed);
    other.SetActive(false);
    disabled.SetEnabled(false);
    // This chain's calls are not read below, because the reference is dead once the component is
    // gone.
    host.Destroy(&destroyed);
    SetFrameRate(30);
    host.RunFrames(3);
    EXPECT_EQ(bone->calls.size(), 3u);
    EXPECT_TRUE(inactive.calls.empty());
    EXPECT_TRUE(disabled.calls.empty());

    manager->SetEnabled(false);
    bone->calls.clear();
    host.RunFrames(3);
    EXPECT_TRUE(bone->calls.empty());
}

// A rate of 0 gives no finite step length and -60 gives a negative one, so no number of steps
// could use up the frame time. The manager must still call the chain once a frame, with a simple
// update of fraction 0.
TEST_F(PhysicalBoneManagerTest, NonPositiveRateHoldsTheChainsInsteadOfHanging) {
    SetFrameRate(30);
    for (int rate : {0, -60}) {
        manager->solveRate = rate;
        bone->calls.clear();
        host.RunFrames(2);
        ASSERT_EQ(bone->calls.size(), 2u);
        for (const auto& call : bone->calls) {
            EXPECT_FALSE(call.full);
            EXPECT_EQ(call.stepsOrFraction, 0.0f);
        }
    }
}

// One draw scales all three axes. Frame one: 0.25 x (4, 8, -4) = (1, 2, -1), plus (1, 2, 3) gives
// (2, 4, 2). Frame two uses 0.5 and gives (3, 6, 1). A draw per axis would use up both values in
// the first frame and fail.
TEST_F(PhysicalBoneManagerTest, ForceIsConstantPlusOneRandomShareOfTheRandomForcePerFrame) {
    manager->force = {1.0f, 2.0f, 3.0f};
    manager->randomForce = {4.0f, 8.0f, -4.0f};
    modeltest::ScriptedRandom draws({0.25f, 0.5f});
    manager->SetRandomSource([&draws] { return draws(); });
    SetFrameRate(30);
    host.RunFrames(2);
    ASSERT_EQ(bone->calls.size(), 2u);
    EXPECT_EQ(bone->calls[0].force, glm::vec3(2.0f, 4.0f, 2.0f));
    EXPECT_EQ(bone->calls[1].force, glm::vec3(3.0f, 6.0f, 1.0f));
}

TEST_F(PhysicalBoneManagerTest, WindOfEveryActiveZoneIsAddedScaledUnlessWindIsOff) {
    auto makeZone = [this](const char* name, float yawDegrees) -> PhysicalBoneWindZone& {
        auto& object = host.CreateObject(name);
        object.GetTransform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        auto& zone = object.AddComponent<PhysicalBoneWindZone>();
        zone.SetRandomSource([] { return 0.0f; });
        return zone;
    };
    makeZone("Ahead", 0.0f);   // blows along +z
    makeZone("Right", 90.0f);  // along +x
    // If this disabled zone counted, its wind along -z would cancel the zone ahead and the z
    // component would be 0 instead of 0.4.
    auto& off = makeZone("Off", 180.0f);
    off.SetEnabled(false);
    manager->windZoneScale = 0.5f;
    SetFrameRate(30);
    host.RunFrames(2);
    ASSERT_EQ(bone->calls.size(), 2u);
    // Both random parts at 0: each zone blows at 0.8.
    const glm::vec3 wind = bone->calls[1].force;
    EXPECT_NEAR(wind.x, 0.4f, 1e-5f);
    EXPECT_NEAR(wind.y, 0.0f, 1e-5f);
    EXPECT_NEAR(wind.z, 0.4f, 1e-5f);
    // This getter gives the sum before windZoneScale: 0.8 here against 0.8 x 0.5 = 0.4 in the
    // force.
    EXPECT_NEAR(manager->getWindZoneForce().x, 0.8f, 1e-5f);

    manager->receiveWind = false;
    host.RunFrame();
    EXPECT_EQ(bone->calls.back().force, glm::vec3(0.0f));
}

// Both managers sit at the origin, 5 from the fan, so only receiveWind tells them apart. With the
// default radius of 20 the strength there is 0.8 x (1 - 5 / 20) = 0.6 along +z, before the
// manager's own scale.
TEST_F(PhysicalBoneManagerTest, HairManagerInsideASphericalZoneStaysCalmWhileASkirtIsBlown) {
    auto& zoneObject = host.CreateObject("Fan");
    zoneObject.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
    auto& zone = zoneObject.AddComponent<PhysicalBoneWindZone>();
    zone.windMode = 1;
    zone.SetRandomSource([] { return 0.0f; });
    auto& skirt = host.CreateObject("Skirt");
    auto& skirtBone = skirt.AddComponent<RecordingBone>();
    auto& skirtManager = skirt.AddComponent<PhysicalBoneManager>();
    skirtManager.addBoneRoot(&skirtBone);
    skirtManager.SetRandomSource([] { return 0.0f; });
    manager->receiveWind = false;  // as for hair and hats
    SetFrameRate(30);
    host.RunFrames(2);
    EXPECT_EQ(bone->calls.back().force, glm::vec3(0.0f));
    EXPECT_GT(skirtBone.calls.back().force.z, 0.1f);
}

// Duplicates are allowed, and a removal takes out one entry. The list grows from A to A, B, A, and
// removing A leaves B, A: the order shows that the first A went, not the last.
TEST_F(PhysicalBoneManagerTest, ListsAddAndRemoveTheFirstOccurrence) {
    auto& a = AddCollider("A", PhysicalBoneCollider::Shape::Sphere, glm::vec3(0.0f));
    auto& b = AddCollider("B", PhysicalBoneCollider::Shape::Sphere, glm::vec3(0.0f));
    manager->addGlobalCollider(&a);
    manager->AddGlobalColliders({&b, &a});
    manager->removeGlobalCollider(&a);
    ASSERT_EQ(manager->globalColliders.size(), 2u);
    EXPECT_EQ(manager->globalColliders[0].Get(), &b);
    EXPECT_EQ(manager->globalColliders[1].Get(), &a);
    manager->removeGlobalCollider(&b);
    manager->removeGlobalCollider(&b);  // not there any more: nothing happens
    EXPECT_EQ(manager->globalColliders.size(), 1u);

    manager->addBoneRoot(bone);
    manager->removeBoneRoot(bone);
    ASSERT_EQ(manager->boneRoots.size(), 1u);
    SetFrameRate(30);
    host.RunFrame();
    EXPECT_EQ(bone->calls.back().colliders, 1u);
}

// The manager must refresh the global colliders itself, since PushOut works from the position
// stored at the last refresh and the recorder here updates nothing.
TEST_F(PhysicalBoneManagerTest, RefreshesGlobalCollidersEveryFrame) {
    auto& body = AddCollider("Body", PhysicalBoneCollider::Shape::Sphere, glm::vec3(0.0f));
    body.radius = 1.0f;
    manager->addGlobalCollider(&body);
    SetFrameRate(30);
    host.RunFrame();
    body.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    host.RunFrame();
    // Each point lies 0.5 from a centre, inside the radius of 1. A stale collider would push at
    // the old place and miss the new one.
    glm::vec3 atOldPlace(0.0f, 0.5f, 0.0f), atNewPlace(10.0f, 0.5f, 0.0f);
    EXPECT_FALSE(body.PushOut(atOldPlace, 0.0f));
    EXPECT_TRUE(body.PushOut(atNewPlace, 0.0f));
}

using PhysicalBoneLayoutTest = modeltest::PhysicalBoneFixture;

// The manager, its chain and its colliders as content places them, copied
// from a template like an item.
TEST_F(PhysicalBoneLayoutTest, LayoutPlacesManagerChainAndCollidersAndCopiesKeepThemApart) {
    host.Registry().Register<PhysicalBoneManager>("PhysicalBoneManager");
    host.Registry().Register<PhysicalBone>("PhysicalBone");
    host.Registry().Register<PhysicalBoneCollider>("PhysicalBoneCollider");
    // The manager names Hat/Ribbon and Hat/Brim before the text has defined them, so these links
    // can be resolved only once the objects exist.
    content.Write("Scenes/Rig.json", R"({"objects": [
      {"name": "Hat", "components": [
         {"type": "PhysicalBoneManager", "boneRoots": ["Hat/Ribbon"], "globalColliders": ["Hat/Brim"],
          "force": [0, -1, 0], "randomForce": [1, 0, 0], "receiveWind": false, "windZoneScale": 2, "solveRate": 90}],
       "children": [
         {"name": "Ribbon", "components": [
            {"type": "PhysicalBone", "rootBone": "Hat/Ribbon/R0", "stiffness": 42, "boneAxis": "zReverse",
             "gravity": [0, -9.8, 0], "localColliders": ["Hat/Brim"], "smoothTweening": false,
             "boneAttributes": {"R2": {"freezed": true, "useIndividualRadius": true, "radius": 0.5}}}],
          "children": [{"name": "R0", "children": [{"name": "R1", "position": [0, -0.1, 0],
                         "children": [{"name": "R2", "position": [0, -0.1, 0]}]}]}]},
         {"name": "Brim", "components": [
            {"type": "PhysicalBoneCollider", "shape": "Capsule", "radius": 0.3, "Offset": [0, 1, 0],
             "length": 0.8, "size": [1, 2, 3]}]}]}]})");
    engine::LogCapture log;
    ASSERT_TRUE(host.Scenes().LoadScene("Rig"));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    auto* hat = host.Find("Hat");
    ASSERT_NE(hat, nullptr);
    auto* manager = hat->GetComponent<PhysicalBoneManager>();
    auto* ribbon = hat->Find("Ribbon")->GetComponent<PhysicalBone>();
    auto* brim = hat->Find("Brim")->GetComponent<PhysicalBoneCollider>();
    ASSERT_TRUE(manager && ribbon && brim);
    ASSERT_EQ(manager->boneRoots.size(), 1u);
    EXPECT_EQ(manager->boneRoots[0].Get(), ribbon);
    ASSERT_EQ(manager->globalColliders.size(), 1u);
    EXPECT_EQ(manager->globalColliders[0].Get(), brim);
    EXPECT_EQ(manager->force, glm::vec3(0, -1, 0));
    EXPECT_EQ(manager->randomForce, glm::vec3(1, 0, 0));
    EXPECT_FALSE(manager->receiveWind);
    EXPECT_EQ(manager->windZoneScale, 2.0f);
    EXPECT_EQ(manager->solveRate, 90);
    EXPECT_EQ(ribbon->rootBone.Get(), hat->Find("Ribbon/R0"));
    EXPECT_EQ(ribbon->stiffness, 42.0f);
    EXPECT_EQ(ribbon->boneAxis, PhysicalBone::BoneAxis::zReverse);
    EXPECT_FALSE(ribbon->smoothTweening);
    ASSERT_EQ(ribbon->localColliders.size(), 1u);
    EXPECT_EQ(ribbon->localColliders[0].Get(), brim);
    // Checked with count first: operator[] would insert a default entry for a missing key and hide
    // the fact that it was not loaded.
    ASSERT_EQ(ribbon->boneAttributes.count("R2"), 1u);
    EXPECT_TRUE(ribbon->boneAttributes["R2"].freezed);
    EXPECT_EQ(ribbon->boneAttributes["R2"].radius, 0.5f);
    EXPECT_EQ(brim->shape, PhysicalBoneCollider::Shape::Capsule);
    EXPECT_EQ(brim->Offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(brim->length, 0.8f);
    EXPECT_EQ(brim->size, glm::vec3(1, 2, 3));

    // Links inside the copied tree must lead to the matching objects in the copy. With the old
    // targets, the copy's manager would drive the original ribbon.
    auto* copy = host.Instantiate(*hat);
    auto* copyManager = copy->GetComponent<PhysicalBoneManager>();
    auto* copyRibbon = copy->Find("Ribbon")->GetComponent<PhysicalBone>();
    EXPECT_EQ(copyManager->boneRoots[0].Get(), copyRibbon);
    EXPECT_EQ(copyManager->globalColliders[0].Get(),
              copy->Find("Brim")->GetComponent<PhysicalBoneCollider>());
    EXPECT_EQ(copyRibbon->rootBone.Get(), copy->Find("Ribbon/R0"));
}

TEST_F(PhysicalBoneLayoutTest, LayoutErrorsAreReported) {
    host.Registry().Register<PhysicalBone>("PhysicalBone");
    host.Registry().Register<PhysicalBoneCollider>("PhysicalBoneCollider");
    // The two large integers are 2^32 + 1 and 2^32 + 2; cut to 32 bits they would become the valid
    // values 1 and 2. 1e300 and -1e39 fit a double but not a float, whose largest value is about
    // 3.4e38.
    const struct {
        const char* component;
        const char* error;  // after "Scenes/Bad.json: Bad/"
    } cases[] = {
        {R"({"type": "PhysicalBone", "boneAxis": "w"})",
         "PhysicalBone: boneAxis must be x, xReverse, y, yReverse, z, zReverse or 0 to 5, not \"w\""},
        // An integer that only wraps round to a known axis is none.
        {R"({"type": "PhysicalBone", "boneAxis": 4294967297})",
         "PhysicalBone: boneAxis must be x, xReverse, y, yReverse, z, zReverse or 0 to 5, not 4294967297"},
        {R"({"type": "PhysicalBone", "boneAttributes": {"B": {"mass": "heavy"}}})",
         "PhysicalBone: boneAttributes.mass: [json.exception.type_error.302] type must be number, but is "
         "string"},
        {R"({"type": "PhysicalBone", "boneAttributes": {"B": {"radius": 1e300}}})",
         "PhysicalBone: boneAttributes.radius: 1e+300 is out of range"},
        {R"({"type": "PhysicalBone", "stiffness": -1e39})",
         "PhysicalBone: stiffness: -1e+39 is out of range"},
        {R"({"type": "PhysicalBoneCollider", "shape": "Cone"})",
         "PhysicalBoneCollider: shape must be Sphere, Capsule, Box, Terrain or 0 to 3, not \"Cone\""},
        {R"({"type": "PhysicalBoneCollider", "shape": 4294967298})",
         "PhysicalBoneCollider: shape must be Sphere, Capsule, Box, Terrain or 0 to 3, not 4294967298"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        content.Write("Scenes/Bad.json",
                      std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.component + "]}]}");
        engine::LogCapture log;
        host.Scenes().LoadScene("Bad");
        // Comparing the whole list also fails on a second error or on none.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  std::vector<std::string>{std::string("Scenes/Bad.json: Bad/") + c.error});
    }
}

}  // namespace
