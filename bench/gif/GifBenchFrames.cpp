// The frames of bench/gif_bench.sh: the app runs headless, the model is
// dressed, and 30 frames of the main camera are taken as a GIF capture
// takes them (off-screen, 4 samples, no UI) while a finger orbits the
// camera round the model. They are written one after another as raw RGB
// (rows top to bottom) into one file, so ours and ffmpeg read the same bytes.
//   GifBenchFrames OUT.rgb [WIDTH HEIGHT]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "DressedRoom.h"
#include "app/capture/GifScreenShot.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "main/Runner.h"
#include "main/SessionScript.h"
#include "support/IsolatedRunnerOptions.h"
#include "support/TempDir.h"

namespace {

bool RunScript(vestiqora::Runner& runner, const std::string& name, const std::string& text) {
    std::string error;
    auto script = vestiqora::SessionScript::FromText(name, text, error);
    std::ostringstream err;
    if (script && script->Run(runner, err) == 0) return true;
    std::cerr << error << err.str();
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: GifBenchFrames OUT.rgb [WIDTH HEIGHT]\n";
        return 2;
    }
    testsupport::TempDir data;
    vestiqora::RunnerOptions options = testsupport::IsolatedRunnerOptions(data);
    options.screenWidth = argc == 4 ? std::atoi(argv[2]) : 1080;
    options.screenHeight = argc == 4 ? std::atoi(argv[3]) : 1920;
    vestiqora::Runner runner(options);
    if (!runner.Start() || !runner.GetRenderer()) {
        std::cerr << "the app did not start with a renderer\n";
        return 1;
    }
    if (!RunScript(runner, "dress",
                   benchsupport::kPastTheAgreement + benchsupport::DressTheRoom(options.screenWidth)))
        return 1;

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    const int w = options.screenWidth, h = options.screenHeight;
    // A finger dragged a little across the middle between frames: the camera
    // swings about 60 degrees round the model over the 30 frames.
    const std::string orbit = "drag " + std::to_string(w / 4) + " " + std::to_string(h / 2) + " " +
                              std::to_string(w / 270) + " 0\n";
    for (int frame = 0; frame < vestiqora::GifScreenShot::kGifFrameCount; ++frame) {
        auto* camera = engine::Camera::Main(runner.GetHost());
        if (!camera) {
            std::cerr << "no main camera\n";
            return 1;
        }
        camera->targetTexture = std::make_shared<engine::RenderTexture>(w, h, 4);
        camera->Render();
        const auto image = camera->ReadPixels();
        camera->targetTexture = nullptr;
        if (image.width != w || image.height != h) {
            std::cerr << "frame " << frame << " was not read back\n";
            return 1;
        }
        out.write(reinterpret_cast<const char*>(image.rgb.data()),
                  static_cast<std::streamsize>(image.rgb.size()));
        if (!RunScript(runner, "orbit", orbit)) return 1;
    }
    out.close();
    if (!out) {
        std::cerr << argv[1] << ": not written\n";
        return 1;
    }
    return 0;
}
