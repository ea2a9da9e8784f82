// The account's side of the game server: a host whose context object carries
// SaveData over in-memory storage and a UserAccountManager over a fake HTTP
// client that the test answers. Replies arrive on the next frame, as they do
// from the real client.
#pragma once

#include <gtest/gtest.h>

#include "app/online/UserAccountManager.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "codec/Base64.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeHttpClient.h"
#include "support/FakeNativeAlert.h"
#include "support/FakeNetworkReachability.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveGameSerializer.h"

namespace onlinetest {

class OnlineFixture : public ::testing::Test {
protected:
    OnlineFixture() : store(VQ_CONTENT_DIR), host(store, clock) {
        vestiqora::StyleDB::LoadDB(store);
        vestiqora::StyleDB::SetStringDBMode(1);
        auto& object = host.CreateObject("GameContext");
        save = &object.AddComponent<vestiqora::SaveData>(saveGames, preferences, reachability);
        save->LoadAccount();
        account = &object.AddComponent<vestiqora::UserAccountManager>(http, vestiqora::ServerSettings{},
                                                                      alert, device);
    }
    ~OnlineFixture() override { vestiqora::StyleDB::UnloadDB(); }

    // The decoded JSON text of the index-th request's body.
    std::string SentJson(std::size_t index) {
        std::string error;
        return vestiqora::codec::DecodeBase64(http.sent.at(index).request.body, error)
            .value_or("<not Base64>");
    }
    // Answers the index-th request with the Base64 of text and runs the frame that delivers it.
    void Reply(std::size_t index, std::string_view text) {
        http.Answer(index, 200, vestiqora::codec::EncodeBase64(text));
        host.RunFrame();
    }
    std::vector<std::string> AlertTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : alert.shows) texts.push_back(shown.message);
        return texts;
    }

    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    testsupport::FakeHttpClient http{
        [this](std::function<void()> work) { host.MainThread().Post(std::move(work)); }};
    testsupport::FakeSaveGameSerializer saveGames;
    testsupport::FakePreferenceStore preferences;
    testsupport::FakeNetworkReachability reachability;
    testsupport::FakeNativeAlert alert;
    testsupport::FakeDeviceInfo device;
    vestiqora::SaveData* save = nullptr;
    vestiqora::UserAccountManager* account = nullptr;
};

inline const std::string kLoadFailed =
    "Couldn't load your save data from the server. Please try again later.";
inline const std::string kLoaded = "Your save data has been loaded from the server.";
inline const std::string kSaved = "Your save data has been uploaded to the server.";
inline const std::string kSaveFailed = "Couldn't upload your save data. Please try again later.";

}  // namespace onlinetest
