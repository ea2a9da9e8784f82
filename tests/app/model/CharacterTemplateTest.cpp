// The shipped character: the template the room scene creates must supply
// every reference the model handler works on.
#include <gtest/gtest.h>

#include "app/core/AppComponents.h"
#include "app/core/AppServices.h"
#include "app/model/ModelHandler.h"
#include "app/model/PhysicalBoneCollider.h"
#include "app/styledb/StyleDB.h"
#include "engine/anim/Animator.h"
#include "engine/host/Host.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "support/FakeServices.h"

namespace {

TEST(ShippedCharacter, TemplateSuppliesEveryModelReference) {
    testsupport::FakeServices fakes;
    vestiqora::AppServices& services = fakes.services;
    engine::ResourceStore store(VQ_CONTENT_DIR);
    engine::SimulatedClock clock;
    engine::Host host(store, clock);
    vestiqora::RegisterAppComponents(host.Registry(), services);

    host.CreateObject("BG_Loc");  // the room's background anchor
    // Capturing starts here, so the errors counted are those of loading the template, creating the
    // model and running its first frame.
    engine::LogCapture log;
    auto character = store.LoadTemplate("Character/Girl 01");
    ASSERT_TRUE(character);
    auto* model = host.Instantiate(*character);
    host.RunFrame();
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();

    auto* handler = model->GetComponent<vestiqora::ModelHandler>();
    ASSERT_NE(handler, nullptr);
    for (const auto* ref :
         {&handler->baseBody, &handler->upperBody, &handler->lowerBody, &handler->hairTarget,
          &handler->shoeTarget, &handler->leftHand, &handler->rightHand, &handler->baseHead, &handler->eye,
          &handler->eyeBrow, &handler->eyeLid, &handler->basePupil})
        EXPECT_TRUE(*ref);
    EXPECT_TRUE(handler->baseLowerUnderwear);
    EXPECT_TRUE(handler->baseLowerUnderwearNaked);
    EXPECT_EQ(handler->CollidersForPhysics.size(), 9u);
    // A holder without a collider would be passed over without a word.
    for (const auto& collider : handler->CollidersForPhysics) {
        // Stops the test on a dead handle, because the next line goes through it.
        ASSERT_TRUE(collider);
        EXPECT_NE(collider->GetComponent<vestiqora::PhysicalBoneCollider>(), nullptr) << collider->Name();
    }
    EXPECT_TRUE(handler->lookAtHead);
    EXPECT_TRUE(handler->lookAtOuterNeck);

    // The expression meshes carry their shapes on the object itself.
    for (const auto* face : {&handler->eye, &handler->eyeBrow, &handler->eyeLid, &handler->baseHead}) {
        auto* renderer = (*face)->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr) << (*face)->Name();
        // A renderer alone is not enough: expressions work through blend shapes, and a mesh
        // without them would leave its part of the face still.
        EXPECT_GT(renderer->BlendShapeCount(), 0) << (*face)->Name();
    }
    // Every pose of the tables is a state of the body's animator.
    auto* animator = handler->baseBody->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The tables are static, so any left by an earlier test are dropped before loading from this
    // store. They are unloaded again at the end for the same reason.
    vestiqora::StyleDB::UnloadDB();
    vestiqora::StyleDB::LoadDB(store);
    for (const auto& pose : *vestiqora::StyleDB::Animations())
        EXPECT_TRUE(animator->HasState(0, pose.prefab_name)) << pose.prefab_name;
    // Checked by its own name, in addition to the poses listed in the table.
    EXPECT_TRUE(animator->HasState(0, "Run_Inplace_femaleStandard01"));
    vestiqora::StyleDB::UnloadDB();
}

// Hair comes to rest on the arms: each arm bone's capsule lies along the bone
// as it is posed (the running clip swings the arms away from the rest pose).
TEST(ShippedCharacter, ArmCapsulesLieAlongTheirBones) {
    testsupport::FakeServices fakes;
    engine::ResourceStore store(VQ_CONTENT_DIR);
    engine::SimulatedClock clock;
    engine::Host host(store, clock);
    vestiqora::RegisterAppComponents(host.Registry(), fakes.services);
    host.CreateObject("BG_Loc");
    auto character = store.LoadTemplate("Character/Girl 01");
    ASSERT_TRUE(character);
    auto* model = host.Instantiate(*character);
    // Several frames take the arms out of their rest pose. At rest, a capsule laid along the wrong
    // direction might still pass.
    host.RunFrames(7);

    const std::string chest = "Girl01/baseBody/Hips/Spine/Chest/";
    for (const std::string side : {"L", "R"}) {
        // For side L this ends in "Shoulder_L/UpperArm_L", and the lower arm hangs directly below
        // it.
        const std::string upper = chest + "Shoulder_" + side + "/UpperArm_" + side;
        const std::string lower = upper + "/LowerArm_" + side;
        // Two bones on each side, four in all: the upper arm runs to the lower arm's joint, and
        // the lower arm to the hand's.
        for (const auto& [bone, child] :
             {std::pair{upper, lower}, std::pair{lower, lower + "/Hand_" + side}}) {
            const auto* start = model->Find(bone);
            const auto* end = model->Find(child);
            // Takes what follows the last slash, such as "UpperArm_L"; the collider's holder is
            // then the child "Collider_UpperArm_L".
            const std::string name = bone.substr(bone.rfind('/') + 1);
            // A missing bone, holder or collider ends up as null here and is reported by the
            // assertion together with the bone's name, instead of being dereferenced on the way.
            auto* holder = start ? start->Find("Collider_" + name) : nullptr;
            auto* collider = holder ? holder->GetComponent<vestiqora::PhysicalBoneCollider>() : nullptr;
            ASSERT_NE(collider, nullptr) << name;
            ASSERT_NE(end, nullptr) << name;
            // Brings the capsule to the bone's present pose before PushOut is tried.
            collider->DoUpdate();
            const glm::vec3 a = start->GetTransform().Position();
            const glm::vec3 b = end->GetTransform().Position();
            // A direction across the bone.
            const glm::vec3 across = glm::normalize(glm::cross(b - a, glm::vec3(0.0f, 0.0f, 1.0f)));
            // Samples near both ends and in the middle: a capsule at an angle to the bone could
            // cover the middle and still miss an end.
            for (float t : {0.2f, 0.5f, 0.8f}) {
                const glm::vec3 inside = glm::mix(a, b, t) + across * 0.01f;
                // PushOut moves the point it is given, so the starting point is kept in inside to
                // measure how far the ball went.
                glm::vec3 ball = inside;
                EXPECT_TRUE(collider->PushOut(ball, 0.005f)) << name << " at " << t;
                EXPECT_GT(glm::length(ball - inside), 0.01f) << name << " at " << t;
                // Together the two checks bound the capsule from both sides: a ball of radius
                // 0.005 must be caught 0.01 from the bone's axis and left alone at 0.06.
                glm::vec3 clear = glm::mix(a, b, t) + across * 0.06f;
                EXPECT_FALSE(collider->PushOut(clear, 0.005f)) << name << " at " << t;
            }
        }
    }
}

}  // namespace
