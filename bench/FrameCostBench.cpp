// What a frame of the real app costs on the software rasteriser: the
// dressing room with a full outfit in the café (UI shown) and the title
// screen at rest, at the phone's size and at half of it. Besides the wall
// time per frame it reports the CPU time of the whole process per frame
// (cpu_ms), which counts the rasteriser's worker threads and is what a
// phone pays in battery; the main thread's own CPU time is Google
// Benchmark's CPU column.
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/styledb/StyleDB.h"
#include "main/Runner.h"
#include "main/SessionScript.h"
#include "support/TempDir.h"

namespace {

// A first run opens on the agreement; declining it leaves the title.
constexpr const char* kPastTheAgreement = "frames 2\nsend UserAgreeNO\nframes 1\nexpect-screen Title\n";

// The room with hair, top, skirt, socks, shoes, hat and glasses on, in the
// café, the item panel closed.
constexpr const char* kDressTheRoom = R"(tap PlayButton
frames 32
expect-log Level Loaded
tap SubCategory hair
frames 1
tap Item hair 32
frames 1
tap SubCategory shirts
frames 1
tap Item shirts 104
frames 1
tap SubCategory skirts
frames 1
tap Item skirts 151
frames 1
tap SubCategory socks
frames 1
tap Item socks 252
frames 1
drag {DRAG}
frames 1
tap SubCategory shoes
frames 1
tap Item shoes 300
frames 1
tap props
frames 1
tap Item hat 109
frames 1
tap SubCategory glasses
frames 1
tap Item glasses 200
frames 1
tap effect
frames 1
tap Item bg 2
frames 1
tap ItemListToggle2
frames 30
)";

constexpr const char* kRestOnTheTitle = "frames 30\n";

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// args: width, height, and 1 for the lean frame path (2 samples), 0 for the
// full one at 4 samples, as frames were made before.
void Frames(benchmark::State& state, const char* setUp) {
    testsupport::TempDir data;
    vestiqora::RunnerOptions options;
    options.headless = true;
    options.contentDir = VQ_CONTENT_DIR;
    options.dataDir = data.Path() / "data";
    options.settingsFile = data.Path() / "no-settings.json";
    options.lang = "en";
    options.screenWidth = static_cast<int>(state.range(0));
    options.screenHeight = static_cast<int>(state.range(1));
    vestiqora::StyleDB::UnloadDB();
    vestiqora::Runner runner(options);
    if (!runner.Start() || !runner.GetRenderer()) {
        state.SkipWithError("the app did not start with a renderer");
        return;
    }
    // The sub-category row is dragged by the same share of the screen at
    // either size.
    std::string script = std::string(kPastTheAgreement) + setUp;
    if (const auto at = script.find("{DRAG}"); at != std::string::npos) {
        const auto scaled = [&](int pixels) { return std::to_string(pixels * options.screenWidth / 1080); };
        script.replace(at, 6, scaled(900) + " " + scaled(799) + " " + scaled(-600) + " 0");
    }
    if (state.range(2) == 0) {
        runner.GetRenderer()->SetFramePath(engine::Renderer::FramePath::Full);
        runner.GetRenderer()->SetAntiAliasing(engine::Renderer::kPictureAntiAliasing);
    }
    std::string error;
    auto session = vestiqora::SessionScript::FromText("set-up", script, error);
    std::ostringstream err;
    if (!session || session->Run(runner, err) != 0) {
        state.SkipWithError((error + err.str()).c_str());
        return;
    }
    const double cpuStart = ProcessCpuSeconds();
    const double wallStart = WallSeconds();
    for (auto _ : state) runner.RunFrames(1);
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1e3 / frames;
    state.counters["wall_ms"] = (WallSeconds() - wallStart) * 1e3 / frames;
    vestiqora::StyleDB::UnloadDB();
}

void BM_Room(benchmark::State& state) { Frames(state, kDressTheRoom); }
void BM_TitleAtRest(benchmark::State& state) { Frames(state, kRestOnTheTitle); }

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "lean"});
    for (int lean : {0, 1}) {
        b->Args({1080, 1920, lean});
        b->Args({540, 960, lean});
    }
    b->Unit(benchmark::kMillisecond);
    b->MinTime(2.0);
}

BENCHMARK(BM_Room)->Apply(Sizes);
BENCHMARK(BM_TitleAtRest)->Apply(Sizes);

}  // namespace
