// Animator: playing states from a time, evaluating without advancing,
// looping and holding, layers, blend states and blend-shape weights.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using engine::AnimationChannel;
using engine::AnimationClip;
using engine::Animator;
using engine::GameObject;
using Interpolation = AnimationChannel::Interpolation;
using Property = AnimationChannel::Property;

// Values lie flat, key after key: three floats per key for a translation, four in x, y, z, w order
// for a rotation, one per blend shape for weights. Two translation keys thus need six values.
AnimationChannel Channel(std::string path, Property property, std::vector<float> times,
                         std::vector<float> values, Interpolation interpolation = Interpolation::Linear) {
    AnimationChannel channel;
    channel.path = std::move(path);
    channel.property = property;
    channel.interpolation = interpolation;
    channel.times = std::move(times);
    channel.values = std::move(values);
    return channel;
}

// Moves "Arm" along x from `from` to `to` over two seconds.
std::shared_ptr<AnimationClip> Slide(std::string name, float from, float to, bool loop = true) {
    // The keys sit at 0 s and 2 s, the whole duration, so x follows normalised time directly: from
    // 0 to 10, time 0.5 gives 5. Equal ends make a constant pose that is the same at every time.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->duration = 2.0f;
    clip->loop = loop;
    clip->channels.push_back(Channel("Arm", Property::Translation, {0, 2}, {from, 0, 0, to, 0, 0}));
    return clip;
}

// Gives each test a Body with an Arm child on a host running ten frames a second, so a frame
// advances 0.1 s. Tests put an Animator on Body, whose channels name their targets by path below
// it, such as "Arm" or "Arm/Foot". Evaluate applies the pose at the current time, while host
// frames advance time as well; the result is read back from the transforms.
class AnimatorTest : public enginetest::HostFixture {
protected:
    // The arm is created from body, so body must stay declared before arm.
    AnimatorTest() : body(host.CreateObject("Body")), arm(body.CreateChild("Arm")) {
        host.GetTime().targetFrameRate = 10;
    }

    // Puts all the states in one layer, where only one of them is current at a time.
    Animator& AddAnimator(std::vector<Animator::State> states) {
        auto& animator = body.AddComponent<Animator>();
        animator.layers.push_back({"Base Layer", std::move(states), "", 0.0f});
        return animator;
    }
    static Animator::State StateOf(std::shared_ptr<AnimationClip> clip) {
        // The name is copied out before the pointer is moved into the state. The null second clip
        // and empty parameter name make it a plain state without blending.
        const std::string name = clip->name;
        return {name, std::move(clip), nullptr, "", 1.0f};
    }
    float ArmX() const { return arm.GetTransform().LocalPosition().x; }

    GameObject& body;
    GameObject& arm;
};

TEST_F(AnimatorTest, PlayFromANormalisedTimeAndEvaluateAppliesWithoutAdvancing) {
    // The two slides end at different places so that the pose tells the states apart: halfway, Run
    // gives 10 and Walk would give 5.
    auto& animator = AddAnimator({StateOf(Slide("Walk", 0, 10)), StateOf(Slide("Run", 0, 20))});
    EXPECT_TRUE(animator.Play("Run", 0, 0.5f));
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(ArmX(), 0.0f) << "Play alone applies nothing";

    animator.Evaluate();
    EXPECT_FLOAT_EQ(ArmX(), 10.0f);
    animator.Evaluate();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f) << "evaluating does not advance";
    EXPECT_FLOAT_EQ(ArmX(), 10.0f);

    EXPECT_FALSE(animator.Play("Fly"));
    EXPECT_EQ(animator.CurrentState(), "Run") << "an unknown state changes nothing";
    // Walk exists, but there is no layer 3. A layer out of range is answered with false or an
    // empty name.
    EXPECT_FALSE(animator.Play("Walk", 3));
    EXPECT_FALSE(animator.HasState(3, "Walk"));
    EXPECT_EQ(animator.CurrentState(7), "");
}

// Play starts at 0.75 of 2 s, which is 1.5 s. Three frames lead to 1.8 s, normalised 0.9 and x 9.
// Seven lead to 2.2 s: a looping clip wraps to 0.2 s, normalised 0.1 and x 1, while the other
// stays at its end with 1.0 and x 10.
TEST_F(AnimatorTest, UpdateAdvancesLoopingClipsAroundAndHoldsOthersAtTheirEnd) {
    struct Case {
        bool loop;
        int frames;  // of 0.1 s, from normalised time 0.75 of a 2 s clip
        float normalized;
        float x;
    };
    for (const Case& c :
         {Case{true, 3, 0.9f, 9.0f}, Case{true, 7, 0.1f, 1.0f}, Case{false, 7, 1.0f, 10.0f}}) {
        auto& object = host.CreateObject("Loop");
        auto& child = object.CreateChild("Arm");
        auto& animator = object.AddComponent<Animator>();
        animator.layers.push_back({"Base Layer", {StateOf(Slide("Walk", 0, 10, c.loop))}, "", 0.0f});
        animator.Play("Walk", 0, 0.75f);
        host.RunFrames(c.frames);
        EXPECT_NEAR(animator.NormalizedTime(), c.normalized, 1e-4f)
            << "loop " << c.loop << " frames " << c.frames;
        // x is ten times the normalised time, so its tolerance is ten times wider too.
        EXPECT_NEAR(child.GetTransform().LocalPosition().x, c.x, 1e-3f)
            << "loop " << c.loop << " frames " << c.frames;
        host.Destroy(&object);
        // The frame lets the destruction take effect before the next case builds its object.
        host.RunFrame();
    }
}

// The keys put x at 0, 10 and 20 at 0, 1 and 2 s. At 0.5 s linear gives 5 and step still 0; at
// exactly 1 s step already takes the new key's 10 and keeps it at 1.99 s. A time before the first
// key gives the first key's value.
TEST_F(AnimatorTest, StepHoldsEachKeyWhileLinearInterpolates) {
    struct Case {
        Interpolation interpolation;
        float time;
        float x;
    };
    const std::vector<Case> cases = {
        {Interpolation::Linear, 0.5f, 5.0f}, {Interpolation::Step, 0.5f, 0.0f},
        {Interpolation::Step, 1.0f, 10.0f},  {Interpolation::Linear, 1.5f, 15.0f},
        {Interpolation::Step, 1.99f, 10.0f}, {Interpolation::Linear, -1.0f, 0.0f}};
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Keys";
    clip->duration = 4.0f;
    clip->loop = false;
    clip->channels.push_back(Channel("Arm", Property::Translation, {0, 1, 2}, {0, 0, 0, 10, 0, 0, 20, 0, 0}));
    auto& animator = AddAnimator({StateOf(clip)});
    // The animator's state shares this clip, so changing the channel in place changes what the
    // next Evaluate plays. The reference holds only as long as no channel is added.
    auto& channel = const_cast<AnimationChannel&>(clip->channels[0]);
    for (const auto& c : cases) {
        channel.interpolation = c.interpolation;
        // Play takes normalised time, so seconds are divided by the clip's duration of 4: 0.5 s
        // becomes 0.125.
        animator.Play("Keys", 0, c.time / 4.0f);
        animator.Evaluate();
        EXPECT_NEAR(ArmX(), c.x, 1e-4f) << "time " << c.time;
    }
}

// The flat clip has x 0 and no rotation, the heeled one x 10 and a quarter turn about x. A blend
// of 0.3 must therefore give x 3 and 27 degrees.
TEST_F(AnimatorTest, BlendStateFollowsItsParameterForPositionsAndRotations) {
    auto flat = Slide("Flat", 0, 0);
    auto heeled = Slide("Heeled", 10, 10);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // The identity rotation, with w last in the channel's order.
    flat->channels.push_back(Channel("Arm", Property::Rotation, {0}, {0, 0, 0, 1}));
    heeled->channels.push_back(
        Channel("Arm", Property::Rotation, {0}, {quarter.x, quarter.y, quarter.z, quarter.w}));
    // Only the heeled pose moves the foot: it plays as that clip has it.
    heeled->channels.push_back(Channel("Arm/Foot", Property::Translation, {0}, {0, 3, 0}));
    auto& foot = arm.CreateChild("Foot");
    Animator::State shoe{"Shoe", flat, heeled, "Blend", 1.0f};
    auto& animator = AddAnimator({shoe});
    animator.Play("Shoe");

    for (float blend : {0.0f, 0.3f, 1.0f}) {
        animator.SetFloat("Blend", blend);
        animator.Evaluate();
        EXPECT_NEAR(ArmX(), 10.0f * blend, 1e-4f) << blend;
        const glm::quat expected = glm::angleAxis(glm::radians(90.0f * blend), glm::vec3(1, 0, 0));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(arm.GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f) << blend;
        // Expected at blend 0 too, where the only clip that moves the foot has no share in the
        // arm's pose.
        EXPECT_FLOAT_EQ(foot.GetTransform().LocalPosition().y, 3.0f) << blend;
    }
    EXPECT_FLOAT_EQ(animator.GetFloat("Blend"), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Unset"), 0.0f);
}

// The weight keys are {0, 1} at 0 s and {1, 0} at 1 s, so a quarter of the way the shapes stand at
// 0.25 and 0.75, read from the renderer as 25 and 75.
TEST_F(AnimatorTest, WeightChannelsSetBlendShapesOnAHundredScaleAndLaterLayersWin) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions.resize(1);
    // Two shapes, to match the two weights in each key.
    mesh->blendShapes.resize(2);
    auto& renderer = arm.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.mesh = mesh;
    auto face = std::make_shared<AnimationClip>();
    face->name = "Smile";
    face->duration = 1.0f;
    face->channels.push_back(Channel("Arm", Property::Weights, {0, 1}, {0, 1, 1, 0}));
    auto& animator = AddAnimator({StateOf(face)});
    animator.layers.push_back({"Arms", {StateOf(Slide("Raise", 4, 4))}, "", 0.0f});
    animator.layers[0].states.push_back(StateOf(Slide("Lower", -4, -4)));
    animator.Play("Smile", 0, 0.25f);
    animator.Play("Lower");
    EXPECT_EQ(animator.CurrentState(0), "Lower") << "the first layer holding the state";
    // Lower replaced Smile as the first layer's current state, so Smile is played again before the
    // pose is evaluated.
    animator.Play("Smile", 0, 0.25f);
    animator.Play("Raise");
    EXPECT_EQ(animator.CurrentState(1), "Raise");
    animator.Evaluate();
    EXPECT_NEAR(renderer.GetBlendShapeWeight(0), 25.0f, 1e-3f);
    EXPECT_NEAR(renderer.GetBlendShapeWeight(1), 75.0f, 1e-3f);
    // Smile has no translation and Lower is no longer current, so 4 can only come from Raise in
    // the second layer.
    EXPECT_FLOAT_EQ(ArmX(), 4.0f);
}

TEST_F(AnimatorTest, ChannelsFindObjectsThatAppearLaterAndCopiesDriveTheirOwnObjects) {
    auto clip = Slide("Walk", 0, 10);
    // One key makes the hand's height 7 at every time, so the checks on it do not depend on how
    // far the clip has advanced.
    clip->channels.push_back(Channel("Arm/Hand", Property::Translation, {0}, {0, 7, 0}));
    auto& animator = AddAnimator({StateOf(clip)});
    animator.Play("Walk", 0, 0.5f);
    // A channel whose target is missing must be passed over here, and must not be given up for
    // good: the next Evaluate has to find the new hand.
    animator.Evaluate();  // no hand yet
    auto& hand = arm.CreateChild("Hand");
    animator.Evaluate();
    EXPECT_FLOAT_EQ(hand.GetTransform().LocalPosition().y, 7.0f);

    auto* copy = host.Instantiate(body);
    auto* copied = copy->GetComponent<Animator>();
    // Moved back to 0 so that a copy still driving the original's arm would show up as 5.
    arm.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // Play is not called on the copy: x 5 also shows that it took over the current state and its
    // time of 0.5.
    copied->Evaluate();
    EXPECT_FLOAT_EQ(copy->Find("Arm")->GetTransform().LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(ArmX(), 0.0f) << "the copy leaves the original's objects alone";

    host.Destroy(copy->Find("Arm/Hand"));
    // The frame completes the destruction. Evaluating afterwards must not touch the old hand but
    // look the path up again.
    host.RunFrame();
    auto& newHand = copy->Find("Arm")->CreateChild("Hand");
    copied->Evaluate();
    EXPECT_FLOAT_EQ(newHand.GetTransform().LocalPosition().y, 7.0f)
        << "a destroyed target is looked up again";
}

}  // namespace
