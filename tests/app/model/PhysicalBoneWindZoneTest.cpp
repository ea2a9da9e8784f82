/*
 * Runs a wind zone on scripted random draws and compares its strength with a formula written out
 * again in the fixture. The draws are used in order, first by the zone's start and then whenever
 * the slow or fast part needs a new target, so a test's list of values fixes its whole course.
 * Other tests set the strength by hand to check direction and falloff, and the last follows the
 * list of active zones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/model/PhysicalBoneFixture.h"
#include "app/model/PhysicalBoneWindZone.h"
#include "engine/physics/WindSource.h"
#include "engine/scene/Transform.h"

namespace {

using vestiqora::PhysicalBoneWindZone;

class PhysicalBoneWindZoneTest : public modeltest::PhysicalBoneFixture {
protected:
    // The draws move into a member because the zone keeps calling the lambda in later frames,
    // after this function has returned.
    PhysicalBoneWindZone& MakeZone(modeltest::ScriptedRandom draws) {
        auto& object = host.CreateObject("Wind");
        auto& zone = object.AddComponent<PhysicalBoneWindZone>();
        random = std::move(draws);
        zone.SetRandomSource([this] { return random(); });
        return zone;
    }
    // The slow part r1 gets 0.2 added before squaring, so a draw of 0 still leaves some wind; the
    // fast part r2 is cubed. With main 1 and r2 = 0, r1 = 0 gives 0.2 x 0.2 x 20 = 0.8 and r1 =
    // 0.4 gives 7.2.
    static float Strength(float r1, float r2, float main, float turbulence, float magnitude) {
        return (r1 + 0.2f) * (r1 + 0.2f) * main * 20.0f +
               magnitude * turbulence * main * r2 * r2 * r2 * 20.0f;
    }

    modeltest::ScriptedRandom random{{}};
};

TEST_F(PhysicalBoneWindZoneTest, StrengthIsPointEightWithBothRandomPartsAtZero) {
    auto& zone = MakeZone(modeltest::ScriptedRandom({}, 0.0f));
    SetFrameRate(30);
    host.RunFrames(3);
    EXPECT_FALSE(zone.usePlatformWindZone);  // nothing to copy from
    EXPECT_FLOAT_EQ(zone.windForce, 0.8f);
}

// The third draw makes the next target 0.8 x 0.25 = 0.2, so half a second into the second glide
// the slow part is at 0.3. The three strengths checked are 3.2, 7.2 and 5.0.
TEST_F(PhysicalBoneWindZoneTest, SlowPartGlidesToItsTargetOverASecondThenDrawsANewOne) {
    // Start: rand1 = 0.8 x 0.5, rand2 = 0; later draws 0.25 (rand1), then 0.
    auto& zone = MakeZone(modeltest::ScriptedRandom({0.5f, 0.0f, 0.25f}, 0.0f));
    zone.windPulseMagnitude = 0.0f;    // the fast part adds nothing
    zone.windPulseFrequency = 0.001f;  // and draws nothing for 100 s
    SetFrameRate(10);
    host.RunFrames(5);  // Start plus 0.5 s of timer: half-way from 0 to 0.4
    EXPECT_NEAR(zone.forceTimer1, 0.5f, 1e-5f);
    EXPECT_NEAR(zone.windForce, Strength(0.2f, 0.0f, 1, 1, 0), 1e-4f);
    host.RunFrames(5);  // timer reaches the second: the target is reached and a new one drawn
    EXPECT_NEAR(zone.windForce, Strength(0.4f, 0.0f, 1, 1, 0), 1e-4f);
    EXPECT_FLOAT_EQ(zone.prevRand1, 0.4f);
    EXPECT_FLOAT_EQ(zone.rand1, 0.2f);
    EXPECT_EQ(zone.forceTimer1, 0.0f);
    host.RunFrames(5);
    EXPECT_NEAR(zone.windForce, Strength(0.3f, 0.0f, 1, 1, 0), 1e-4f);
}

// At r2 = 1 the strength is 61.6: 0.04 x 2 x 20 = 1.6 from the slow part and 0.5 x 3 x 2 x 20 = 60
// from the fast one. At r2 = 0.5 the cube leaves an eighth of the 60, so 9.1.
TEST_F(PhysicalBoneWindZoneTest, FastPartReachesItsTargetInATenthAndHoldsItForThePulsePeriod) {
    // Start: rand1 = 0, rand2 = 1.
    auto& zone = MakeZone(modeltest::ScriptedRandom({0.0f, 1.0f}, 0.0f));
    zone.windMain = 2.0f;
    zone.windTurbulence = 3.0f;
    zone.windPulseMagnitude = 0.5f;
    zone.windPulseFrequency = 0.5f;  // period 0.1 / 0.5 = 0.2 s
    struct Expect {
        int frames;  // at 100 frames a second, after Start's frame
        float r2;
    };
    SetFrameRate(100);
    host.RunFrame();
    float seen = 0.0f;
    // The frame already run counts, so the rows end at 0.05, 0.10, 0.15 and 0.20 s; the last is
    // where the new draw falls.
    for (const Expect e : {Expect{4, 0.5f}, Expect{5, 1.0f}, Expect{5, 1.0f}, Expect{5, 1.0f}}) {
        host.RunFrames(e.frames);
        seen += e.frames * 0.01f;
        SCOPED_TRACE(seen);
        // The slow part glides from 0 toward 0 and stays 0.
        EXPECT_NEAR(zone.windForce, Strength(0.0f, e.r2, 2.0f, 3.0f, 0.5f), 1e-3f);
    }
    // At 0.2 s the fast part has been drawn again (0 by now).
    EXPECT_FLOAT_EQ(zone.prevRand2, 1.0f);
    EXPECT_EQ(zone.rand2, 0.0f);
}

TEST_F(PhysicalBoneWindZoneTest, CopiesThePlatformWindSourceEveryFrame) {
    auto& zone = MakeZone(modeltest::ScriptedRandom({}, 0.0f));
    auto& source = zone.GetGameObject().AddComponent<engine::WindSource>();
    source.mode = engine::WindSource::Mode::Spherical;
    source.windMain = 3.0f;
    source.radius = 7.0f;
    SetFrameRate(30);
    host.RunFrames(2);
    EXPECT_TRUE(zone.usePlatformWindZone);
    EXPECT_EQ(zone.windMode, 1);
    EXPECT_EQ(zone.windMain, 3.0f);
    EXPECT_EQ(zone.radius, 7.0f);
    EXPECT_EQ(zone.windPulseFrequency, source.windPulseFrequency);
    EXPECT_EQ(zone.windPulseMagnitude, source.windPulseMagnitude);
    // Changed after the first copy: 0.2 x 0.2 x 0.5 x 20 = 0.4 shows that the next frame read the
    // new value.
    source.windMain = 0.5f;
    host.RunFrame();
    EXPECT_FLOAT_EQ(zone.windForce, 0.4f);
}

TEST_F(PhysicalBoneWindZoneTest, DirectionalBlowsForwardEverywhereSphericalFallsOffWithDistance) {
    auto& zone = MakeZone(modeltest::ScriptedRandom({}, 0.0f));
    zone.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    zone.GetTransform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));  // forward -x
    // No frame is run in this test, because the zone's update would overwrite this strength.
    zone.windForce = 2.0f;
    auto& target = host.CreateObject("Target");
    struct Case {
        int mode;
        glm::vec3 at;
        glm::vec3 expected;
    };
    // The spherical rows use strength x (1 - distance / 20), directed away from the zone: 15 away
    // along -z gives 2 x 0.25 = 0.5.
    const Case cases[] = {
        {0, {50.0f, 9.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}},  // directional reaches anywhere
        {0, {1.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}},
        {1, {1.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},  // half the strength at half the radius
        {1, {1.0f, 0.0f, -15.0f}, {0.0f, 0.0f, -0.5f}},
        {1, {1.0f, 0.0f, 20.5f}, {0.0f, 0.0f, 0.0f}},  // beyond the radius
        {1, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},   // at the centre: no direction
    };
    for (const Case& c : cases) {
        zone.windMode = c.mode;
        target.GetTransform().SetPosition(c.at);
        const glm::vec3 wind = zone.getWindForce(target);
        EXPECT_LT(glm::distance(wind, c.expected), 1e-5f)
            << c.mode << " " << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST_F(PhysicalBoneWindZoneTest, SphericalFalloffUsesTheSourceRadiusButNeverPullsInward) {
    auto& zone = MakeZone(modeltest::ScriptedRandom({}, 0.0f));
    auto& source = zone.GetGameObject().AddComponent<engine::WindSource>();
    source.radius = 10.0f;
    SetFrameRate(30);
    host.RunFrame();
    zone.usePlatformWindZone = false;  // the zone keeps its own reach of 20
    zone.windMode = 1;
    zone.windForce = 1.0f;
    auto& target = host.CreateObject("Target");
    target.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    EXPECT_NEAR(zone.getWindForce(target).y, 0.5f, 1e-6f);  // 1 - 5 / 10
    // 1 - 15 / 10 = -0.5 would turn the wind toward the zone, so the factor is held at 0.
    target.GetTransform().SetPosition({0.0f, 15.0f, 0.0f});
    EXPECT_EQ(zone.getWindForce(target), glm::vec3(0.0f));  // inside 20, past 10
}

TEST_F(PhysicalBoneWindZoneTest, OnlyActiveEnabledZonesOfTheHostAreListed) {
    auto& zone = MakeZone(modeltest::ScriptedRandom({}, 0.0f));
    EXPECT_EQ(PhysicalBoneWindZone::ActiveZones(host).size(), 1u);
    zone.SetEnabled(false);
    EXPECT_TRUE(PhysicalBoneWindZone::ActiveZones(host).empty());
    zone.SetEnabled(true);
    zone.GetGameObject().SetActive(false);
    EXPECT_TRUE(PhysicalBoneWindZone::ActiveZones(host).empty());
    // Made active again first, so that the empty list at the end is due to the destruction and not
    // to the inactive object.
    zone.GetGameObject().SetActive(true);
    host.Destroy(&zone.GetGameObject());
    host.RunFrame();
    EXPECT_TRUE(PhysicalBoneWindZone::ActiveZones(host).empty());
}

}  // namespace
