// Runs the app's context on a small content folder written by the test:
// a first scene "MainScene" with the "GameContext" object, the shipped style
// tables and fonts (linked), and whatever else the test adds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/AppComponents.h"
#include "app/core/AppServices.h"
#include "app/core/GameContext.h"
#include "app/online/UserAccountManager.h"
#include "app/persistence/AccountInfo.h"
#include "app/styledb/StyleDB.h"
#include "codec/Base64.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/FakeHttpClient.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"

namespace testsupport {

// The context's object with text elements, one of them in a hidden panel,
// and the item-button template the pool copies.
inline const char* kSmallMainScene = R"({"objects": [
  {"name": "GameContext",
   "components": [{"type": "GameContext",
                   "titlePanel": "GameContext/Canvas/TitlePanel",
                   "leftLine": "GameContext/Canvas/Left", "rightLine": "GameContext/Canvas/Right",
                   "basePanel": "GameContext/Canvas/Base", "buttonPhotoMode": "GameContext/Canvas/Photo",
                   "SystemButton": "GameContext/Canvas/System", "buttonPallete": "GameContext/Canvas/Pallete",
                   "buttonReset": "GameContext/Canvas/Reset", "buttonShop": "GameContext/Canvas/Shop",
                   "buttonAdShop": "GameContext/Canvas/AdShop", "buttonSaveLoad": "GameContext/Canvas/SaveLoad",
                   "equipItemButtonTemplate": "GameContext/Templates/ItemButton"}],
   "children": [
     {"name": "Canvas", "children": [
        {"name": "TitlePanel", "children": [
           {"name": "Version", "components": [{"type": "Text", "text": "v", "font": "font/NanumGothic"}]}]},
        {"name": "Hidden", "active": false, "children": [
           {"name": "Deep", "components": [{"type": "Text", "text": "hidden", "font": "font/NanumGothic"}]}]},
        {"name": "Left"}, {"name": "Right"}, {"name": "Base"}, {"name": "Photo"}, {"name": "System"},
        {"name": "Pallete"}, {"name": "Reset"}, {"name": "Shop"}, {"name": "AdShop"}, {"name": "SaveLoad"}]},
     {"name": "Templates", "active": false, "children": [
        {"name": "ItemButton", "active": false, "components": [{"type": "StyleDB"}],
         "children": [{"name": "Frame"}, {"name": "Badge"}]}]}]}]})";

class AppFixture : public ::testing::Test {
protected:
    static constexpr const char* kAccountFile = "vestiqora.acc";

    AppFixture() : store(content.Path()) {
        content.Link("DB", VQ_CONTENT_DIR "/DB");
        content.Link("font", VQ_CONTENT_DIR "/font");
        content.Write("Scenes/MainScene.json", kSmallMainScene);
        vestiqora::StyleDB::UnloadDB();
        services.http = &http;
        // A returning user, past the first run's agreement; first-run tests
        // delete this account.
        vestiqora::AccountInfo returning;
        returning.IsFirstLogin = false;
        saveGames.StoreRecord(kAccountFile, returning.Encode());
    }
    ~AppFixture() override {
        host.reset();
        vestiqora::StyleDB::UnloadDB();
    }

    // Builds the host, loads the first scene and runs the first frame, in
    // which the context starts.
    void StartApp() {
        host = std::make_unique<engine::Host>(store, clock);
        vestiqora::RegisterAppComponents(host->Registry(), services);
        ASSERT_TRUE(host->Scenes().LoadScene("MainScene"));
        host->RunFrame();
        ASSERT_NE(Context(), nullptr);
    }

    // Runs frames until done() holds. Before each frame the background scene
    // reads started so far are waited for, so their results are handed back
    // through the main-thread queue in that frame, as in lockstep runs.
    template <class Done>
    bool RunFramesUntil(Done done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            host->Scenes().FinishBackgroundWork();
            host->RunFrame();
        }
        return done();
    }

    vestiqora::GameContext* Context() const {
        auto* object = host->Find("GameContext");
        return object ? object->GetComponent<vestiqora::GameContext>() : nullptr;
    }
    engine::GameObject& ContextObject() const { return Context()->GetGameObject(); }
    vestiqora::UserAccountManager& Account() const {
        return *ContextObject().GetComponent<vestiqora::UserAccountManager>();
    }
    // The server's answer to a time request: its date text (UTC, as the
    // server writes it), taken in with the device's current UTC offset.
    void ServerDate(const std::string& date) {
        Account().GetServerTime();
        http.Answer(http.sent.size() - 1, 200,
                    vestiqora::codec::EncodeBase64(R"({"date":")" + date + R"(","weeknum":1,"phase":1})"));
        host->RunFrame();
    }
    std::string CurrentScreen() const {
        auto* machine = Context()->GetStateManager();
        auto* state = machine ? machine->GetCurrentState() : nullptr;
        return state ? state->stateName : std::string();
    }

    TempDir content;
    FakeServices fakes;
    FakeDeviceInfo& device = fakes.device;
    FakeSaveGameSerializer& saveGames = fakes.saveGames;
    FakePreferenceStore& preferences = fakes.preferences;
    vestiqora::AppServices& services = fakes.services;
    // The game server: the test answers each request.
    FakeHttpClient http{[this](std::function<void()> work) { host->MainThread().Post(std::move(work)); }};
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    std::unique_ptr<engine::Host> host;
};

}  // namespace testsupport
