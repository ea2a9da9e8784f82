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

#include "DressedRoom.h"
#include "app/styledb/StyleDB.h"
#include "main/Runner.h"
#include "main/SessionScript.h"
#include "support/IsolatedRunnerOptions.h"
#include "support/TempDir.h"

namespace {

std::string RestOnTheTitle(int) { return "frames 30\n"; }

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
void Frames(benchmark::State& state, std::string (*setUp)(int screenWidth)) {
    testsupport::TempDir data;
    vestiqora::RunnerOptions options = testsupport::IsolatedRunnerOptions(data);
    options.screenWidth = static_cast<int>(state.range(0));
    options.screenHeight = static_cast<int>(state.range(1));
    vestiqora::StyleDB::UnloadDB();
    vestiqora::Runner runner(options);
    if (!runner.Start() || !runner.GetRenderer()) {
        state.SkipWithError("the app did not start with a renderer");
        return;
    }
    const std::string script = benchsupport::kPastTheAgreement + setUp(options.screenWidth);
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

void BM_Room(benchmark::State& state) { Frames(state, benchsupport::DressTheRoom); }
void BM_TitleAtRest(benchmark::State& state) { Frames(state, RestOnTheTitle); }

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
