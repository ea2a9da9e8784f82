// The storage services at the speed the app meets them: every item put on
// rewrites a save record, every purchase sets a few preferences. Stores are
// durable (fsync included), so the numbers depend on the disk under the
// temporary folder: set TMPDIR to measure another one.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/BackgroundSaveWriter.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per benchmark, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vq-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path path;
};

std::vector<std::byte> RecordOf(std::size_t size) {
    std::mt19937 random(7);
    std::vector<std::byte> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::byte>(random());
    return bytes;
}

void StoreRecord2K(benchmark::State& state) {
    BenchFolder folder;
    platform::FileSaveGameSerializer serializer(folder.path);
    const auto record = RecordOf(2048);
    for (auto _ : state)
        if (!serializer.StoreRecord("SaveData.dat", record)) state.SkipWithError("store failed");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(record.size()));
}
BENCHMARK(StoreRecord2K)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the same store costs the caller through the background writer: the
// copy of a snapshot. The writer's thread writes meanwhile (a waiting
// snapshot is replaced by the next) and is flushed after the timed loop.
void StoreRecord2KInTheBackground(benchmark::State& state) {
    BenchFolder folder;
    platform::FileSaveGameSerializer serializer(folder.path);
    platform::BackgroundSaveWriter writer(serializer);
    const auto record = RecordOf(2048);
    for (auto _ : state)
        if (!writer.StoreRecord("SaveData.dat", record)) state.SkipWithError("store failed");
    writer.Flush();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(record.size()));
}
BENCHMARK(StoreRecord2KInTheBackground)->Unit(benchmark::kMicrosecond)->UseRealTime();

void LoadRecord2K(benchmark::State& state) {
    BenchFolder folder;
    platform::FileSaveGameSerializer serializer(folder.path);
    if (!serializer.StoreRecord("SaveData.dat", RecordOf(2048))) state.SkipWithError("store failed");
    for (auto _ : state) {
        auto load = serializer.LoadRecord("SaveData.dat");
        if (load.status != platform::LoadStatus::Ok) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(load.bytes.data());
    }
}
BENCHMARK(LoadRecord2K)->Unit(benchmark::kMicrosecond);

void PreferenceSet4Keys(benchmark::State& state) {
    BenchFolder folder;
    platform::SqlitePreferenceStore store(folder.path);
    std::int64_t coin = 60;
    const auto unlocked = RecordOf(300);
    for (auto _ : state) {
        if (!store.Set({{"UserID", std::string("user-1")},
                        {"UserEMail", std::string("player@example.com")},
                        {"Coin", coin++},
                        {"UnlockedContents", unlocked}}))
            state.SkipWithError("set failed");
    }
}
BENCHMARK(PreferenceSet4Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Says when the folder is in memory, where fsync costs nothing and the store
// numbers do not show the durable cost.
const bool contextAdded = [] {
    struct statfs info {};
    const bool inMemory =
        ::statfs(fs::temp_directory_path().c_str(), &info) == 0 && info.f_type == 0x01021994;
    benchmark::AddCustomContext("storage folder", fs::temp_directory_path().string() +
                                                      (inMemory ? " (tmpfs: fsync is free here)" : ""));
    return true;
}();

}  // namespace
