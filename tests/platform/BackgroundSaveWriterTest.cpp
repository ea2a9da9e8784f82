/*
 * Checks that a save writer with its own thread keeps stores in order, serves reads from snapshots
 * that still wait, and has written what it took by the time of Flush, Delete, KeepAside or its own
 * end. Three tests put a gated in-memory target under the writer: a store enters itself in a list,
 * then blocks until the test has granted a permit, so the test can queue more while one store is
 * known to be in progress. The last test writes real files in a temporary folder. The target is
 * declared before the writer in each test, because the writer may store into it until it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/storage/BackgroundSaveWriter.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "support/FakeSaveGameSerializer.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"
#include "support/TestBytes.h"

namespace {

using platform::BackgroundSaveWriter;
using platform::LoadStatus;
using platform::LogSeverity;
using testsupport::Bytes;
using testsupport::RandomImage;

// A serialiser in memory whose stores wait at a gate until the test lets
// them through, so that a test knows exactly which store the writer's thread
// is in while it makes more.
class GatedSerializer final : public platform::SaveGameSerializer {
public:
    struct Store {
        std::string name;
        std::vector<std::byte> bytes;  // empty for an image
        bool operator==(const Store&) const = default;
    };

    // Permits add up and each store uses one, so Allow(100) ahead of the stores means that none of
    // them waits.
    void Allow(int stores) {
        std::lock_guard lock(mutex);
        allowed += stores;
        changed.notify_all();
    }
    // Counts the stores that have reached the gate since construction, including one still blocked
    // there.
    void WaitForStoresStarted(std::size_t count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started.size() >= count; });
    }
    std::vector<Store> Started() {
        std::lock_guard lock(mutex);
        return started;
    }
    void FailStores() {
        // StoreRecord holds this mutex while it calls files, so the switch cannot fall in the
        // middle of a write.
        std::lock_guard lock(mutex);
        files.failStores = true;
    }

    bool StoreRecord(std::string_view name, std::span<const std::byte> bytes) override {
        // The bytes are copied because the list is compared long after the caller's span may be
        // gone. Keeping the returned lock until the end guards files as well.
        std::unique_lock lock(Enter({std::string(name), {bytes.begin(), bytes.end()}}));
        return files.StoreRecord(name, bytes);
    }
    bool StoreImage(std::string_view name, const platform::ImageData& image) override {
        std::unique_lock lock(Enter({std::string(name), {}}));
        return files.StoreImage(name, image);
    }
    platform::RecordLoad LoadRecord(std::string_view name) override {
        std::lock_guard lock(mutex);
        return files.LoadRecord(name);
    }
    platform::ImageLoad LoadImage(std::string_view name) override {
        std::lock_guard lock(mutex);
        return files.LoadImage(name);
    }
    bool Exists(std::string_view name) override {
        // Reads do not pass the gate, so a test can look at the target while a store is blocked.
        std::lock_guard lock(mutex);
        return files.Exists(name);
    }
    bool Delete(std::string_view name) override {
        std::lock_guard lock(mutex);
        return files.Delete(name);
    }
    std::optional<std::string> KeepAside(std::string_view name) override {
        std::lock_guard lock(mutex);
        return files.KeepAside(name);
    }

private:
    // Lists the store before it waits, which is what lets WaitForStoresStarted see a blocked one.
    // The mutex is still locked on return, and its ownership passes to the caller.
    std::unique_lock<std::mutex> Enter(Store store) {
        std::unique_lock lock(mutex);
        started.push_back(std::move(store));
        changed.notify_all();
        // Waiting releases the mutex; otherwise Allow could never get in to raise the count.
        changed.wait(lock, [&] { return allowed > 0; });
        --allowed;
        return lock;
    }

    std::mutex mutex;
    std::condition_variable changed;
    int allowed = 0;
    std::vector<Store> started;
    testsupport::FakeSaveGameSerializer files;
};

TEST(BackgroundSaveWriter, ANewerSnapshotReplacesAWaitingOneAndTheWrittenStoresKeepTheirOrder) {
    GatedSerializer target;
    BackgroundSaveWriter writer(target);
    ASSERT_TRUE(writer.StoreRecord("SaveData.dat", Bytes("outfit 1")));
    // Without this wait, "outfit 2" could replace "outfit 1" before the writer's thread had taken
    // it up, and the list of stores would differ.
    target.WaitForStoresStarted(1);
    // While the first store is being written:
    ASSERT_TRUE(writer.StoreRecord("vestiqora.acc", Bytes("account 1")));
    ASSERT_TRUE(writer.StoreRecord("SaveData.dat", Bytes("outfit 2")));
    ASSERT_TRUE(writer.StoreImage("SaveData_1.png", RandomImage(2, 2, 1)));
    ASSERT_TRUE(writer.StoreRecord("SaveData.dat", Bytes("outfit 3")));

    EXPECT_EQ(writer.LoadRecord("SaveData.dat").bytes, Bytes("outfit 3")) << "reads see the newest snapshot";
    EXPECT_EQ(writer.LoadRecord("vestiqora.acc").bytes, Bytes("account 1"));
    EXPECT_EQ(writer.LoadImage("SaveData_1.png").image.rgba, RandomImage(2, 2, 1).rgba);
    EXPECT_TRUE(writer.Exists("SaveData_1.png"));
    EXPECT_FALSE(target.Exists("SaveData_1.png")) << "nothing but the first store has reached the target";

    target.Allow(100);
    writer.Flush();
    using Store = GatedSerializer::Store;
    // Five calls give four stores: "outfit 2" is gone, and "outfit 3" comes after the account and
    // the image instead of taking its place in the queue.
    EXPECT_EQ(target.Started(), (std::vector<Store>{{"SaveData.dat", Bytes("outfit 1")},
                                                    {"vestiqora.acc", Bytes("account 1")},
                                                    {"SaveData_1.png", {}},
                                                    {"SaveData.dat", Bytes("outfit 3")}}));
    EXPECT_EQ(target.LoadRecord("SaveData.dat").bytes, Bytes("outfit 3"));
}

TEST(BackgroundSaveWriter, DeleteAndKeepAsideComeAfterTheStoresMadeBeforeThem) {
    GatedSerializer target;
    target.Allow(100);
    BackgroundSaveWriter writer(target);
    // At most two stores a round make 40, well within the 100 permits. Repeating gives the
    // writer's thread the chance to be at a different point each time.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(writer.StoreRecord("SaveData_2.dat", Bytes("slot " + std::to_string(round))));
        ASSERT_TRUE(writer.Delete("SaveData_2.dat"));
        EXPECT_FALSE(writer.Exists("SaveData_2.dat")) << round;

        ASSERT_TRUE(writer.StoreRecord("SaveData.dat", Bytes("outfit " + std::to_string(round))));
        const auto aside = writer.KeepAside("SaveData.dat");
        ASSERT_TRUE(aside);
        // Asks the target and not the writer, so a snapshot that still waits cannot pass for a
        // written one.
        EXPECT_EQ(target.LoadRecord(*aside).bytes, Bytes("outfit " + std::to_string(round)))
            << "the store landed before the file was moved";
    }
    writer.Flush();
    EXPECT_FALSE(target.Exists("SaveData_2.dat")) << "no store made before Delete brings the file back";
    EXPECT_FALSE(target.Exists("SaveData.dat"));
}

TEST(BackgroundSaveWriter, AFailedStoreIsLoggedAndReadsSeeThePreviousFileAgain) {
    testsupport::PlatformLogCapture log;
    GatedSerializer target;
    target.Allow(100);
    BackgroundSaveWriter writer(target);
    ASSERT_TRUE(writer.StoreRecord("SaveData.dat", Bytes("kept")));
    // "kept" must have landed before stores begin to fail, or it could be lost too.
    writer.Flush();
    target.FailStores();
    EXPECT_TRUE(writer.StoreRecord("SaveData.dat", Bytes("lost"))) << "the store was taken";
    writer.Flush();
    EXPECT_TRUE(log.Contains(LogSeverity::Error, {"SaveData.dat"}));
    EXPECT_EQ(writer.LoadRecord("SaveData.dat").bytes, Bytes("kept"));
}

// The last save of a run is on the disk when the writer goes, as it goes at
// the app's exit.
TEST(BackgroundSaveWriter, EndingWritesEveryStoreThatWaits) {
    testsupport::TempDir dir;
    {
        // Declared before the writer so that it is destroyed after it and can still take the last
        // stores.
        platform::FileSaveGameSerializer file(dir.Path());
        BackgroundSaveWriter writer(file);
        for (int save = 0; save < 50; ++save)
            ASSERT_TRUE(writer.StoreRecord("SaveData.dat", Bytes("outfit " + std::to_string(save))));
        ASSERT_TRUE(writer.StoreRecord("vestiqora.acc", Bytes("account")));
    }
    // A new serialiser on the same folder can only find what reached the disk.
    platform::FileSaveGameSerializer file(dir.Path());
    EXPECT_EQ(file.LoadRecord("SaveData.dat").bytes, Bytes("outfit 49"));
    EXPECT_EQ(file.LoadRecord("vestiqora.acc").bytes, Bytes("account"));
}

}  // namespace
