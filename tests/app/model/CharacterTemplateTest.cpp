// The shipped character: the template the room scene creates must supply
// every reference the model handler works on.
#include <gtest/gtest.h>

#include "app/core/AppComponents.h"
#include "app/core/AppServices.h"
#include "app/model/ModelHandler.h"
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
    EXPECT_EQ(handler->CollidersForPhysics.size(), 5u);
    for (const auto& collider : handler->CollidersForPhysics) EXPECT_TRUE(collider);
    EXPECT_TRUE(handler->lookAtHead);
    EXPECT_TRUE(handler->lookAtOuterNeck);

    // The expression meshes carry their shapes on the object itself.
    for (const auto* face : {&handler->eye, &handler->eyeBrow, &handler->eyeLid, &handler->baseHead}) {
        auto* renderer = (*face)->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr) << (*face)->Name();
        EXPECT_GT(renderer->BlendShapeCount(), 0) << (*face)->Name();
    }
    // Every pose of the tables is a state of the body's animator.
    auto* animator = handler->baseBody->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    vestiqora::StyleDB::UnloadDB();
    vestiqora::StyleDB::LoadDB(store);
    for (const auto& pose : *vestiqora::StyleDB::Animations())
        EXPECT_TRUE(animator->HasState(0, pose.prefab_name)) << pose.prefab_name;
    EXPECT_TRUE(animator->HasState(0, "Run_Inplace_femaleStandard01"));
    vestiqora::StyleDB::UnloadDB();
}

}  // namespace
