// SaveData on the desktop storage services, files and database in a real
// data folder: what one run writes the next run reads, and a file cut short
// on disk is kept aside, not overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/persistence/SaveData.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/FakeNetworkReachability.h"
#include "support/TempDir.h"

namespace {

using vestiqora::SaveData;
using vestiqora::ToPos;

// Runs SaveData over the file serializer and the SQLite preferences in a temporary folder.
// StartRun drops the host and stores of the previous run before building new ones on the same
// folder, so whatever a later run knows came from disk. The SaveData reference it returns and the
// camera pointer belong to the current host and go stale at the next StartRun. The tests load the
// account and then the outfit before they change or save anything, as SaveData refuses to save an
// outfit until one has been loaded.
class SaveDataDesktopStorage : public ::testing::Test {
protected:
    // A run: new service objects over the same folder, as after a restart.
    SaveData& StartRun() {
        // The host owns the SaveData component that was handed both stores, so it has to go before
        // them. Resetting all three first also means the old stores are gone before new ones open
        // the folder.
        host.reset();
        preferences.reset();
        serializer.reset();
        serializer = std::make_unique<platform::FileSaveGameSerializer>(Folder());
        preferences = std::make_unique<platform::SqlitePreferenceStore>(Folder());
        host = std::make_unique<engine::Host>(resources, clock);
        auto& object = host->CreateObject("GameContext");
        auto& save = object.AddComponent<SaveData>(*serializer, *preferences, reachability);
        auto& cameraObject = host->CreateObject("Main Camera");
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        // Loading an outfit moves the main camera; the first test reads the stored pose back
        // through this pointer.
        camera = &cameraObject.GetTransform();
        return save;
    }
    std::filesystem::path Folder() const { return data.Path() / "vestiqora"; }
    void CutInHalf(const std::string& name) const {
        const auto file = Folder() / name;
        // Truncating in place leaves a file that exists but is incomplete: 201 bytes become 100.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }

    ~SaveDataDesktopStorage() override {
        host.reset();
        preferences.reset();
        serializer.reset();
    }

    // Declared first and so destroyed last: the folder outlives the stores that work in it.
    testsupport::TempDir data;
    engine::ResourceStore resources{data.Path()};
    engine::SimulatedClock clock;
    testsupport::FakeNetworkReachability reachability;
    std::unique_ptr<platform::FileSaveGameSerializer> serializer;
    std::unique_ptr<platform::SqlitePreferenceStore> preferences;
    std::unique_ptr<engine::Host> host;
    engine::Transform* camera = nullptr;
};

TEST_F(SaveDataDesktopStorage, SecondRunReadsBackOutfitAccountAndCoins) {
    {
        auto& save = StartRun();
        save.LoadAccount();
        // False means that no file was read, yet a default outfit is now in memory, which the save
        // below needs.
        ASSERT_FALSE(save.Load("SaveData.dat"));
        save.SetEquipItem(12, "hair");
        ASSERT_TRUE(save.Save("SaveData.dat", vestiqora::CameraPose{{0.0f, 1.5f, -2.0f}}));
        save.SetUserAgree(true);
        save.IncreaseItemStampCount(3);
        save.SetCoin(95);
    }
    auto& save = StartRun();
    save.LoadAccount();
    ASSERT_TRUE(save.Load("SaveData.dat"));
    EXPECT_TRUE(save.IsEquipedItem(12, "hair"));
    // Nothing here set the background; 4 comes from the default outfit, so the save wrote more
    // than the edited hair.
    EXPECT_EQ(save.GetItemState(ToPos(vestiqora::EquipPosition::Background))->equipItemID, 4);
    EXPECT_EQ(camera->Position(), glm::vec3(0.0f, 1.5f, -2.0f));
    EXPECT_TRUE(save.UserAgree());
    EXPECT_EQ(save.GetItemStampCount(3), 1);
    EXPECT_EQ(save.Coin(), 95);
}

TEST_F(SaveDataDesktopStorage, FilesCutShortAreKeptAsideAndCoinsSurvive) {
    {
        auto& save = StartRun();
        save.LoadAccount();
        ASSERT_FALSE(save.Load("SaveData.dat"));
        ASSERT_TRUE(save.Save("SaveData.dat", std::nullopt));
        save.SetIsBGMPlay(false);
        save.SetCoin(140);
    }
    CutInHalf("SaveData.dat");
    CutInHalf("vestiqora.acc");
    // Measured now, because the next load moves the file to another name.
    const auto cutOutfitSize = std::filesystem::file_size(Folder() / "SaveData.dat");

    engine::LogCapture log;
    auto& save = StartRun();
    save.LoadAccount();
    EXPECT_FALSE(save.Load("SaveData.dat"));
    // The name goes on after the last dot with a suffix the test does not know, so the match stops
    // there.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveData - damaged file kept aside as SaveData.dat."));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "SaveData - damaged file kept aside as vestiqora.acc."));
    // The coins come back although the account file is unusable, so they do not depend on that
    // file alone, while the music setting does.
    EXPECT_EQ(save.Coin(), 140);
    EXPECT_TRUE(save.IsBGMPlay());  // the account file's default again
    EXPECT_EQ(save.GetItemState(ToPos(vestiqora::EquipPosition::Background))->equipItemID, 4);
    ASSERT_TRUE(save.Save("SaveData.dat", std::nullopt));

    int keptOutfits = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        const auto name = entry.path().filename().string();
        // The trailing dot matches the kept file but not the new SaveData.dat.
        if (name.starts_with("SaveData.dat.")) {
            ++keptOutfits;
            EXPECT_EQ(entry.file_size(), cutOutfitSize) << name;
        }
    }
    EXPECT_EQ(keptOutfits, 1);
}

}  // namespace
