// The shipped character in the shipped room scene, on the real content and
// style database, dressed as a first run dresses it.
#pragma once

#include <gtest/gtest.h>

#include "app/core/AppComponents.h"
#include "app/core/AppServices.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/FakeServices.h"

namespace shippedtest {

using vestiqora::ModelHandler;

class ShippedModelFixture : public ::testing::Test {
protected:
    ShippedModelFixture() : store(VQ_CONTENT_DIR), host(store, clock) {
        vestiqora::RegisterAppComponents(host.Registry(), services);
        vestiqora::StyleDB::UnloadDB();
        vestiqora::StyleDB::LoadDB(store);
        host.GetTime().targetFrameRate = 30;
    }
    ~ShippedModelFixture() override { vestiqora::StyleDB::UnloadDB(); }

    // The first run: the default outfit from the save context, then the
    // model's defaults for the positions left empty.
    ModelHandler& DressForFirstRun() {
        EXPECT_TRUE(host.Scenes().LoadScene("RoomScene"));
        save =
            &host.CreateObject("Persistence")
                 .AddComponent<vestiqora::SaveData>(fakes.saveGames, fakes.preferences, fakes.reachability);
        save->LoadAccount();
        save->Load(vestiqora::SaveData::kSaveFileName);
        auto* model = host.Instantiate(*store.LoadTemplate("Character/Girl 01"));
        auto& handler = *model->GetComponent<ModelHandler>();
        handler.SetOutfit(save);
        host.RunFrame();
        for (int pos = 0; pos < 40; ++pos)
            if (const auto* state = save->GetItemState(pos); state && state->equipItemID != -1)
                handler.AttachItem(state->equipItemID, state->equipItemType);
        handler.SetDefaultItem();
        host.RunFrames(3);
        return handler;
    }

    testsupport::FakeServices fakes;
    vestiqora::AppServices& services = fakes.services;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    vestiqora::SaveData* save = nullptr;
};

}  // namespace shippedtest
