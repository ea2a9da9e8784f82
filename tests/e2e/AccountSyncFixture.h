// The app's account side against the real game server: vestiqora-server
// started on a free port over SQLite or a throw-away PostgreSQL, with the
// app's own HTTP client, account manager and persistence in between.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "app/online/UserAccountManager.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "codec/Json.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "platform/http/CurlHttpClient.h"
#include "server/PostgresTemp.h"
#include "server/ServerProcess.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeNativeAlert.h"
#include "support/FakeNetworkReachability.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveGameSerializer.h"
#include "support/TempDir.h"

namespace e2etest {

using servertest::Backend;
using vestiqora::SaveData;
using vestiqora::UserAccountManager;

// Runs the account manager and save data as components of a real host against a real server
// process. SetUp starts the server, learns its port, then builds the HTTP client and both
// components around that address. Replies travel from the client's threads through the host's
// main-thread queue and run only when a frame runs, so a test sends its requests and then calls
// AnswerAll to let the callbacks happen. The mutex, the condition variable and the posted count
// link the two sides.
class AccountSync : public testing::TestWithParam<Backend> {
protected:
    // StyleDB is reached through static calls and not through a member, so it is loaded and
    // unloaded around each test.
    AccountSync() : store(VQ_CONTENT_DIR), host(store, clock) {
        vestiqora::StyleDB::LoadDB(store);
        vestiqora::StyleDB::SetStringDBMode(1);
    }
    ~AccountSync() override { vestiqora::StyleDB::UnloadDB(); }

    void SetUp() override {
        std::string why;
        const auto db = servertest::DatabaseFor(GetParam(), dir.Path(), why);
        // A skip or a failed assertion here keeps the test body from running, but TearDown still
        // runs, with http possibly null.
        if (!db) GTEST_SKIP() << why;
        // Port 0 lets the system pick a free port, so the address can only be put together after
        // the process reports it.
        server = std::make_unique<servertest::ServerProcess>(std::vector<std::string>{
            "--listen", "127.0.0.1:0", "--dev-auth", "--data-dir", dir.Path().string(), "--db", *db});
        ASSERT_GT(server->Port(), 0) << "the server did not come up";
        base = "http://127.0.0.1:" + std::to_string(server->Port());
        http = std::make_unique<platform::CurlHttpClient>(
            [this](std::function<void()> work) {
                // The work is queued before posted is raised. The other way round, AnswerAll could
                // wake, set the count back to 0 and run a frame with nothing queued, then wait in
                // vain for a reply already delivered.
                host.MainThread().Post(std::move(work));
                std::lock_guard lock(mutex);
                ++posted;
                arrived.notify_all();
            },
            platform::CurlHttpClient::Options{});
        auto& object = host.CreateObject("GameContext");
        save = &object.AddComponent<SaveData>(saveGames, preferences, reachability);
        save->LoadAccount();
        vestiqora::ServerSettings settings;
        settings.baseUri = base;
        settings.discoveryUri = base + "/ipinfo";
        account = &object.AddComponent<UserAccountManager>(*http, settings, alert, device);
    }
    void TearDown() override {
        // The client goes first: nothing it would post may outlive the host.
        http.reset();
    }

    // Runs frames as replies arrive until every request has been answered.
    bool AnswerAll() {
        // InFlight is read again after each frame, so a request sent from a reply's callback is
        // waited for too.
        while (http->InFlight() > 0) {
            {
                std::unique_lock lock(mutex);
                // The 20 seconds limit each wait for a reply, not the whole call.
                if (!arrived.wait_for(lock, std::chrono::seconds(20), [this] { return posted > 0; }))
                    return false;
                // Several replies may be counted by now: with posted at 2, one frame is run for
                // both. The lock ends before that frame, so client threads can report more replies
                // meanwhile.
                posted = 0;
            }
            host.RunFrame();
        }
        return true;
    }

    // A token of the server's development issuer, asked for with the app's own client.
    std::string DevToken(const std::string& email) {
        platform::HttpRequest request;
        request.url = base + "/dev/token";
        // The email goes into the JSON unescaped, so it must hold no quote or backslash.
        request.body = R"({"email":")" + email + R"(","provider":"google"})";
        std::string token;
        http->Send(std::move(request), [&token](const platform::HttpResponse& response) {
            std::string error;
            const auto reply = vestiqora::codec::ParseJson(response.body, error);
            // A reply that is not an object with an id_token leaves the token empty, which is what
            // the caller gets.
            if (reply && reply->is_object() && reply->contains("id_token"))
                token = (*reply)["id_token"].get<std::string>();
        });
        EXPECT_TRUE(AnswerAll());
        return token;
    }

    // Clears the record as it reads it, so the next call returns only newer alerts.
    std::vector<std::string> TakeAlerts() {
        std::vector<std::string> texts;
        for (const auto& shown : alert.shows) texts.push_back(shown.message);
        alert.shows.clear();
        return texts;
    }

    // Members are destroyed in reverse order, so the folder outlives the server that keeps its
    // data there.
    testsupport::TempDir dir;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    std::unique_ptr<servertest::ServerProcess> server;
    std::string base;
    std::mutex mutex;
    std::condition_variable arrived;
    int posted = 0;
    std::unique_ptr<platform::CurlHttpClient> http;
    testsupport::FakeSaveGameSerializer saveGames;
    testsupport::FakePreferenceStore preferences;
    testsupport::FakeNetworkReachability reachability;
    testsupport::FakeNativeAlert alert;
    testsupport::FakeDeviceInfo device;
    // Both pointers are borrowed from the GameContext object and stay null until SetUp has added
    // the components.
    SaveData* save = nullptr;
    UserAccountManager* account = nullptr;
};

}  // namespace e2etest
