// The app killed in the middle of its own saves: a child process keeps
// putting items on and earning coins through SaveData over the desktop
// storage, and is killed at a different store step each time; the next run
// must read an outfit and an account that some completed save left.
#include <gtest/gtest.h>
#include <signal.h>

#include "app/capture/GifScreenShot.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "platform/ForkedChild.h"
#include "platform/network/DesktopNetworkReachability.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/FakeServices.h"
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

// The red of the screen (and so of the thumbnail) while an outfit with this
// hair is saved into a slot.
std::uint8_t RedOfHair(int hair) { return static_cast<std::uint8_t>(hair * 37 % 256); }

// A run that can take slot thumbnails: an off-screen screen that shows only
// its main camera's clear colour, and the capture beside SaveData.
struct SlotRun : AppRun {
    SlotRun(const std::filesystem::path& folder, platform::FileSaveGameSerializer::StepHook hook)
        : AppRun(folder, std::move(hook)), renderer(engine::Renderer::CreateOffscreen(host)) {
        if (!renderer) return;
        renderer->SetScreenSize(72, 128);
        auto& eye = host.CreateObject("Main Camera");
        eye.SetTag(engine::Camera::kMainCameraTag);
        camera = &eye.AddComponent<engine::Camera>();
        save->GetGameObject().AddComponent<vestiqora::GifScreenShot>(fakes.services);
        host.RunFrame();
    }

    testsupport::FakeServices fakes;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
};

constexpr int kNoRenderer = 77;

TEST(SaveDataCrash, AKillDuringASlotSaveNeverLeavesThePictureOfAnotherOutfit) {
    testsupport::TempDir dir;
    vestiqora::StyleDB::UnloadDB();
    // A slot save stores the outfit, then the account, then (at the end of
    // the frame) the thumbnail, six steps each: kills land on each of them
    // and in the frame between.
    constexpr int Kills = 20;
    int lastHair = 0;
    for (int kill = 0; kill < Kills && !HasFailure(); ++kill) {
        const int killAt = 1 + kill % 20;
        const pid_t child = platformtest::StartChild([&] {
            int steps = 0;
            SlotRun run(dir.Path(), [&](std::string_view) {
                if (++steps == killAt) ::raise(SIGKILL);
            });
            if (!run.renderer) return kNoRenderer;
            run.save->LoadSlot(0, {});
            const int hair = std::max(run.Hair(), 0) + 1;
            run.save->SetEquipItem(hair, "hair");
            run.camera->clearColor = {RedOfHair(hair) / 255.0f, 0.5f, 0.5f, 1.0f};
            run.host.RunFrame();
            bool saved = false;
            run.save->SaveSlot(0, std::nullopt, [&] { saved = true; }, {}, {});
            for (int frame = 0; frame < 10 && !saved; ++frame) run.host.RunFrame();
            return saved ? 0 : 1;
        });
        const int status = platformtest::WaitForChild(child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNoRenderer)
            GTEST_SKIP() << "no OpenGL 3.3 context from EGL on this machine";
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "kill " << kill << ": " << platformtest::DescribeStatus(status);

        AppRun next(dir.Path());
        if (!next.saveGames.Exists("SaveData_0.dat")) {
            EXPECT_EQ(lastHair, 0) << "kill " << kill << ": a saved slot went missing";
            continue;
        }
        ASSERT_TRUE(next.save->LoadSlot(0, {})) << "kill " << kill;
        const int hair = next.Hair();
        EXPECT_GE(hair, lastHair) << "kill " << kill;
        lastHair = hair;
        const auto picture = next.saveGames.LoadImage("SaveData_0.png");
        if (picture.status == platform::LoadStatus::Absent) continue;
        ASSERT_EQ(picture.status, platform::LoadStatus::Ok) << "kill " << kill << ": " << picture.problem;
        ASSERT_EQ(picture.image.width, 210);
        const std::size_t centre = (150u * 210u + 105u) * 4u;
        EXPECT_NEAR(picture.image.rgba[centre], RedOfHair(hair), 1)
            << "kill " << kill << ": slot 0 wears hair " << hair << " but shows another outfit's picture";
    }
    EXPECT_GT(lastHair, 1) << "no slot save ever completed twice";
}

}  // namespace
