// What the captures cost on the main thread, from a real frame of the
// dressed room at the phone's size (1080x1920): the picture's PNG (ours,
// libspng at zlib level 1 with the "up" filter, beside libpng's defaults:
// speed ratio and bytes as counters), the slot thumbnail (read-back of the
// screen plus the 210x300 resample), and the slot screen's page turn (three
// stored thumbnails found, decoded and made textures).
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <memory>
#include <optional>
#include <sstream>

#include "DressedRoom.h"
#include "app/capture/GifScreenShot.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "main/Runner.h"
#include "main/SessionScript.h"
#include "platform/image/FastPngEncoder.h"
#include "platform/network/DesktopNetworkReachability.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "support/IsolatedRunnerOptions.h"
#include "support/TempDir.h"

namespace {

// The app at 1080x1920 with the room dressed and drawn; made once.
struct DressedApp {
    DressedApp() {
        options = testsupport::IsolatedRunnerOptions(data);
        options.screenWidth = 1080;
        options.screenHeight = 1920;
        vestiqora::StyleDB::UnloadDB();
        runner = std::make_unique<vestiqora::Runner>(options);
        if (!runner->Start() || !runner->GetRenderer()) return;
        std::string error;
        auto script = vestiqora::SessionScript::FromText(
            "dress", benchsupport::kPastTheAgreement + benchsupport::DressTheRoom(1080), error);
        std::ostringstream err;
        if (!script || script->Run(*runner, err) != 0) return;
        if (auto* camera = engine::Camera::Main(runner->GetHost())) screen = camera->ReadPixels();
    }

    testsupport::TempDir data;
    vestiqora::RunnerOptions options;
    std::unique_ptr<vestiqora::Runner> runner;
    engine::RgbImage screen;
};

DressedApp& App() {
    static DressedApp app;
    return app;
}

platform::RgbPixels Pixels(const engine::RgbImage& image) { return {image.width, image.height, image.rgb}; }

// libpng's simplified writer with everything left at its defaults.
std::size_t LibpngDefaults(const engine::RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.rgb.data(), 0, nullptr)) return 0;
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgb.data(), 0, nullptr)) return 0;
    return size;
}

void BM_PictureLibpngDefaults(benchmark::State& state) {
    const auto& screen = App().screen;
    if (screen.Empty()) return state.SkipWithError("the room was not drawn");
    std::size_t bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = LibpngDefaults(screen));
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The picture as the gallery encodes it; libpng_x is how many times faster
// than libpng's defaults on the same frame, bytes_x its size over theirs.
void BM_PicturePng(benchmark::State& state) {
    const auto& screen = App().screen;
    if (screen.Empty()) return state.SkipWithError("the room was not drawn");
    using Clock = std::chrono::steady_clock;
    std::size_t theirBytes = 0;
    const auto theirStart = Clock::now();
    constexpr int kTheirRuns = 3;
    for (int i = 0; i < kTheirRuns; ++i) theirBytes = LibpngDefaults(screen);
    const double theirSeconds = std::chrono::duration<double>(Clock::now() - theirStart).count() / kTheirRuns;

    const auto pixels = Pixels(screen);
    std::string problem;
    std::size_t bytes = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        auto png = platform::EncodePngFast(pixels, problem);
        if (!png) return state.SkipWithError(problem.c_str());
        bytes = png->size();
    }
    const double seconds =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["libpng_x"] = theirSeconds / seconds;
    state.counters["bytes_x"] = static_cast<double>(bytes) / static_cast<double>(theirBytes);
}

// The slot thumbnail's main-thread work after the frame: the screen read
// back, the region cut out and resampled to 210x300.
void BM_ThumbnailReadBack(benchmark::State& state) {
    auto& app = App();
    auto* camera = app.runner ? engine::Camera::Main(app.runner->GetHost()) : nullptr;
    if (!camera || app.screen.Empty()) return state.SkipWithError("the room was not drawn");
    for (auto _ : state) {
        const auto screen = camera->ReadPixels();
        auto thumbnail = vestiqora::GifScreenShot::ReadThumbnail(screen);
        benchmark::DoNotOptimize(thumbnail.rgb.data());
    }
}

// The resample alone (the read-back's share is the difference).
void BM_ThumbnailResample(benchmark::State& state) {
    const auto& screen = App().screen;
    if (screen.Empty()) return state.SkipWithError("the room was not drawn");
    for (auto _ : state) {
        auto thumbnail = vestiqora::GifScreenShot::ReadThumbnail(screen);
        benchmark::DoNotOptimize(thumbnail.rgb.data());
    }
}

// Three saved slots over the desktop storage, as the slot screen finds them.
struct SavedSlots {
    SavedSlots()
        : saveGames(dir.Path()),
          preferences(dir.Path()),
          reachability(false),
          store(dir.Path()),
          host(store, clock) {
        save = &host.CreateObject("GameContext")
                    .AddComponent<vestiqora::SaveData>(saveGames, preferences, reachability);
        const auto thumbnail = vestiqora::GifScreenShot::ReadThumbnail(App().screen);
        platform::ImageData rgba{thumbnail.width, thumbnail.height, {}};
        for (std::size_t i = 0; i < thumbnail.rgb.size(); i += 3)
            rgba.rgba.insert(rgba.rgba.end(),
                             {thumbnail.rgb[i], thumbnail.rgb[i + 1], thumbnail.rgb[i + 2], 255});
        const std::vector<std::byte> outfit{std::byte{1}};  // only looked up, never read here
        for (int slot = 0; slot < 3; ++slot) {
            saveGames.StoreRecord(vestiqora::SaveData::MakeSaveDataName(slot), outfit);
            saveGames.StoreImage(vestiqora::SaveData::MakeSaveImageName(slot), rgba);
        }
    }

    testsupport::TempDir dir;
    platform::FileSaveGameSerializer saveGames;
    platform::SqlitePreferenceStore preferences;
    platform::DesktopNetworkReachability reachability;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    vestiqora::SaveData* save = nullptr;
};

void BM_SlotPageTurn(benchmark::State& state) {
    if (App().screen.Empty()) return state.SkipWithError("the room was not drawn");
    SavedSlots slots;
    for (auto _ : state) {
        for (int slot = 0; slot < 3; ++slot) {
            if (!slots.save->IsSlotSaved(slot)) return state.SkipWithError("a slot is not saved");
            auto texture = slots.save->SavedScreenShot(slot);
            if (!texture) return state.SkipWithError("a thumbnail was not read");
            benchmark::DoNotOptimize(texture.get());
        }
    }
}

BENCHMARK(BM_PictureLibpngDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicturePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailReadBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailResample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotPageTurn)->Unit(benchmark::kMillisecond);

}  // namespace
