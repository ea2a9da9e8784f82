// The app killed in the middle of its own saves: a child process keeps
// putting items on and earning coins through SaveData over the desktop
// storage, and is killed at a different store step each time; the next run
// must read an outfit and an account that some completed save left.
#include <gtest/gtest.h>
#include <signal.h>

#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "platform/ForkedChild.h"
#include "platform/network/DesktopNetworkReachability.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

using vestiqora::SaveData;

struct AppRun {
    explicit AppRun(const std::filesystem::path& folder, platform::FileSaveGameSerializer::StepHook hook = {})
        : saveGames(folder, std::move(hook)),
          preferences(folder),
          reachability(false),
          store(folder),
          host(store, clock) {
        save = &host.CreateObject("GameContext").AddComponent<SaveData>(saveGames, preferences, reachability);
        save->LoadAccount();
        save->Load(SaveData::kSaveFileName);
    }

    int Hair() const {
        const auto* hair = save->GetItemState("hair");
        return hair ? hair->equipItemID : -2;
    }

    platform::FileSaveGameSerializer saveGames;
    platform::SqlitePreferenceStore preferences;
    platform::DesktopNetworkReachability reachability;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    SaveData* save = nullptr;
};

TEST(SaveDataCrash, EveryKillLeavesTheOutfitAndAccountOfACompletedSave) {
    testsupport::TempDir dir;
    vestiqora::StyleDB::UnloadDB();
    constexpr int Kills = 240;
    int lastHair = -1;
    int lastCoinHair = 0;
    for (int kill = 0; kill < Kills && !HasFailure(); ++kill) {
        const int killAt = 1 + kill % 17;  // spread over the steps of several stores
        const pid_t child = platformtest::StartChild([&] {
            int steps = 0;
            AppRun run(dir.Path(), [&](std::string_view) {
                if (++steps == killAt) ::raise(SIGKILL);
            });
            // Each round: wear the next hair, save the outfit, then earn the
            // coin that matches it (which saves the account).
            for (int hair = std::max(run.Hair(), 0) + 1; hair < 100000; ++hair) {
                run.save->SetEquipItem(hair, "hair");
                run.save->Save(SaveData::kSaveFileName, std::nullopt);
                run.save->SetCoin(60 + hair);
            }
            return 0;
        });
        const int status = platformtest::WaitForChild(child);
        ASSERT_TRUE(WIFSIGNALED(status)) << platformtest::DescribeStatus(status);

        engine::LogCapture log;
        AppRun next(dir.Path());
        // Only the first-run default outfit may be reported; a damaged file never.
        for (const auto& error : log.Texts(engine::LogLevel::Error))
            EXPECT_NE(error.rfind("make default save file", 0), std::string::npos)
                << "kill " << kill << ": " << error;
        const int hair = next.Hair();
        const int coinHair = next.save->Coin() - 60;
        // Neither file goes back, and the coins are ones some round earned,
        // never ahead of the outfit (their save comes after the outfit's).
        EXPECT_GE(hair, lastHair) << "kill " << kill;
        EXPECT_GE(coinHair, lastCoinHair) << "kill " << kill;
        EXPECT_LE(coinHair, std::max(hair, 0)) << "kill " << kill;
        lastHair = std::max(hair, lastHair);
        lastCoinHair = std::max(coinHair, lastCoinHair);
    }
    EXPECT_GT(lastHair, 0) << "no outfit save ever completed";
    EXPECT_GT(lastCoinHair, 0) << "no account save ever completed";
}

}  // namespace
