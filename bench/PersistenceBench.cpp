// Persistence: every item put on rewrites "SaveData.dat" and every coin
// change rewrites the account, so Save, Load and SaveAccount must stay far
// below one frame (33 ms) with the desktop storage's full durability
// (temporary file, fsync, rename, folder fsync; SQLite with synchronous=FULL).
// The Encode/Decode cases show how much of that is our own encoding.
//
// Each store case runs twice: "Direct" writes on the caller's thread, as the
// app did before its saves moved to the background writer; "Background" is
// what the app does now, and measures what a save costs the main thread (the
// writer's thread does the durable write meanwhile, and is flushed after the
// timed loop).
//
// The data folder is under TMPDIR (default /tmp); point TMPDIR at the disk
// whose fsync cost you want to see.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/persistence/SaveData.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "platform/network/NetworkReachability.h"
#include "platform/storage/BackgroundSaveWriter.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"

namespace {

using vestiqora::SaveContext;
using vestiqora::SaveData;

// The first-run and damaged-file lines would drown the table.
class Quiet final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

class Online final : public platform::NetworkReachability {
public:
    platform::Reachability InternetReachability() const override {
        return platform::Reachability::ReachableViaLocalAreaNetwork;
    }
};

// A data folder with the desktop storage services, a host with the context
// object's SaveData and a main camera, and an outfit with every position worn.
class Session {
public:
    explicit Session(bool background = false) {
        engine::Logger::SetSink(&quiet);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vq-persistence-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        serializer = std::make_unique<platform::FileSaveGameSerializer>(folder / "save");
        if (background) writer = std::make_unique<platform::BackgroundSaveWriter>(*serializer);
        preferences = std::make_unique<platform::SqlitePreferenceStore>(folder / "save");
        resources = std::make_unique<engine::ResourceStore>(folder);
        host = std::make_unique<engine::Host>(*resources, clock);

        auto& object = host->CreateObject("GameContext");
        save = &object.AddComponent<SaveData>(
            writer ? static_cast<platform::SaveGameSerializer&>(*writer) : *serializer, *preferences, online);
        auto& cameraObject = host->CreateObject("Main Camera");
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.GetTransform().SetPosition({0.0f, 1.2f, -3.0f});

        save->Load(SaveData::kSaveFileName);
        for (int32_t pos = 0; pos < vestiqora::ToPos(vestiqora::EquipPosition::Count); ++pos) {
            auto* state = save->GetItemState(pos);
            state->equipItemType = "accessory_type_" + std::to_string(pos);
            state->equipItemID = 1000 + pos;
        }
        save->LoadAccount();
        // A well-advanced account: every offer stamped, many items and colours unlocked.
        for (int32_t offer = 0; offer < 40; ++offer)
            for (int i = 0; i < 3; ++i) save->IncreaseItemStampCount(offer);
        for (int32_t item = 0; item < 300; ++item)
            save->UnlockItem(item % 2 ? "onepiece" : "left_bracelet", item);
        for (int32_t color = 0; color < 40; ++color) save->UnlockCustomColor(color);
    }
    ~Session() {
        host.reset();
        writer.reset();
        preferences.reset();
        serializer.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        engine::Logger::SetSink(nullptr);
    }

    // Waits for the background writer, outside the timed loop.
    void Flush() {
        if (writer) writer->Flush();
    }

    SaveData* save = nullptr;

private:
    Quiet quiet;
    std::filesystem::path folder;
    Online online;
    engine::SimulatedClock clock;
    std::unique_ptr<platform::FileSaveGameSerializer> serializer;
    std::unique_ptr<platform::BackgroundSaveWriter> writer;
    std::unique_ptr<platform::SqlitePreferenceStore> preferences;
    std::unique_ptr<engine::ResourceStore> resources;
    std::unique_ptr<engine::Host> host;
};

// Argument 0: Direct, 1: Background.
void StoreModes(benchmark::internal::Benchmark* bench) {
    bench->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

void BM_SaveOutfit(benchmark::State& state) {
    Session session(state.range(0) != 0);
    for (auto _ : state)
        if (!session.save->Save(SaveData::kSaveFileName, std::nullopt)) state.SkipWithError("Save failed");
    session.Flush();
}
BENCHMARK(BM_SaveOutfit)->Apply(StoreModes);

void BM_LoadOutfit(benchmark::State& state) {
    Session session;
    session.save->Save(SaveData::kSaveFileName, std::nullopt);
    for (auto _ : state)
        if (!session.save->Load(SaveData::kSaveFileName)) state.SkipWithError("Load failed");
}
BENCHMARK(BM_LoadOutfit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The preference half of SaveAccount stays on the caller's thread in both modes.
void BM_SaveAccount(benchmark::State& state) {
    Session session(state.range(0) != 0);
    for (auto _ : state)
        if (!session.save->SaveAccount()) state.SkipWithError("SaveAccount failed");
    session.Flush();
}
BENCHMARK(BM_SaveAccount)->Apply(StoreModes);

void BM_EncodeOutfit(benchmark::State& state) {
    Session session;
    const SaveContext& context = *session.save->CurrentContext();
    for (auto _ : state) benchmark::DoNotOptimize(context.Encode());
}
BENCHMARK(BM_EncodeOutfit)->Unit(benchmark::kMicrosecond);

void BM_DecodeOutfit(benchmark::State& state) {
    Session session;
    const auto bytes = session.save->CurrentContext()->Encode();
    for (auto _ : state) benchmark::DoNotOptimize(SaveContext::Decode(bytes));
}
BENCHMARK(BM_DecodeOutfit)->Unit(benchmark::kMicrosecond);

}  // namespace
