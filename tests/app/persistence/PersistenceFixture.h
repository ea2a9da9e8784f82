// A run of the app as far as persistence sees it: a host whose context
// object carries a SaveData over in-memory storage, and a main camera under
// a turned, shifted rig (so that its world pose differs from its local one).
// StartRun() begins a new run over the same storage, as a restart would.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "app/persistence/PersistenceFakes.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "support/TempDir.h"

namespace persistencetest {

// Offers: 0 grants coins only; 3 and 4 need stamps and grant packages 2 and
// 3; 5 names a package that does not exist.
inline const char* kShopTable = R"([
  {"index": 0, "package_index": -1, "purchase_code": "t.coins", "stamp_count": 0},
  {"index": 3, "package_index": 2, "purchase_code": "t.picnic", "stamp_count": 3},
  {"index": 4, "package_index": 3, "purchase_code": "t.school", "stamp_count": 4},
  {"index": 5, "package_index": 9, "purchase_code": "t.ghost", "stamp_count": 1}])";

// Package 3 shares the hat of package 2 and has a pair with a negative index.
inline const char* kPackageTable = R"([
  {"package_index": 2, "type1": "hat", "index1": 102, "type2": "onepiece", "index2": 200,
   "type3": "shoes", "index3": 302, "type4": "left_bracelet", "index4": 501,
   "type5": "bg", "index5": 3, "type6": "", "index6": -1},
  {"package_index": 3, "type1": "hair", "index1": 32, "type2": "shirts", "index2": 102,
   "type3": "hat", "index3": 102, "type4": "socks", "index4": 252,
   "type5": "shoes", "index5": -5, "type6": "bg", "index6": 6}])";

class PersistenceFixture : public ::testing::Test {
protected:
    PersistenceFixture() : store(content.Path()) {
        content.Write("DB/shop.json", kShopTable);
        content.Write("DB/package.json", kPackageTable);
        vestiqora::StyleDB::UnloadDB();
        StartRun();
    }
    ~PersistenceFixture() override {
        host.reset();
        vestiqora::StyleDB::UnloadDB();
    }

    vestiqora::SaveData& StartRun() {
        save = nullptr;
        camera = nullptr;
        host.reset();
        host = std::make_unique<engine::Host>(store, clock);
        auto& object = host->CreateObject("GameContext");
        save = &object.AddComponent<vestiqora::SaveData>(serializer, preferences, reachability);
        auto& rig = host->CreateObject("CameraRig");
        rig.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        rig.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        auto& cameraObject = rig.CreateChild("Main Camera");
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.GetTransform().SetLocalPosition({0.0f, 1.0f, -4.0f});
        camera = &cameraObject.GetTransform();
        return *save;
    }

    // The shop and package tables; the other tables are missing and stay empty.
    void LoadTables() { vestiqora::StyleDB::LoadDB(store); }

    testsupport::TempDir content;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    TestSerializer serializer;
    TestPreferences preferences;
    testsupport::FakeNetworkReachability reachability;
    std::unique_ptr<engine::Host> host;
    vestiqora::SaveData* save = nullptr;
    engine::Transform* camera = nullptr;
};

}  // namespace persistencetest
