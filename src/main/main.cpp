// vestiqora: the styling app's executable.
#include <csignal>
#include <iostream>

#include "engine/runtime/Logger.h"
#include "main/Runner.h"
#include "main/SessionScript.h"

int main(int argc, char** argv) {
    // A file-size limit would otherwise kill the app in the middle of a save,
    // with no line in the log; ignored, the write fails with EFBIG and the
    // store takes its logged path that keeps the previous file.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    auto options = vestiqora::ParseRunnerOptions(argc, argv, error);
    if (!options) {
        std::cerr << "vestiqora: " << error << "\n" << vestiqora::RunnerUsage();
        return 2;
    }
    if (options->help) {
        std::cout << vestiqora::RunnerUsage();
        return 0;
    }
    // A script is read first so that its log expectations see the whole run.
    std::optional<vestiqora::SessionScript> script;
    if (!options->script.empty()) {
        script = vestiqora::SessionScript::Load(options->script, error);
        if (!script) {
            std::cerr << "vestiqora: " << error << "\n";
            return 2;
        }
    }
    vestiqora::Runner runner(*options);
    if (!runner.Start()) return 1;
    if (options->importOutfit) {
        bool imported = false;
        auto failure = runner.Import(*options->importOutfit, imported);
        if (failure.empty() && !imported) failure = "the outfit was refused (see the log)";
        if (!failure.empty()) {
            std::cerr << "vestiqora: import: " << failure << "\n";
            return 1;
        }
    }
    if (script) return script->Run(runner, std::cerr);
    if (options->exportGlb) return runner.RunExportGlb(*options->exportGlb, std::cerr);
    if (options->snapshot) return runner.RunSnapshot(*options->snapshot, std::cerr);
    runner.RunFrames(options->frames);
    return 0;
}
