// The runner's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestiqora {

struct RunnerOptions {
    bool headless = false;
    bool realtime = false;      // wall-clock frames even without a window
    std::optional<int> frames;  // stop after this many frames
    std::filesystem::path script;
    std::filesystem::path contentDir;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    std::string lang;                                           // overrides the locale environment
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
    std::optional<std::filesystem::path> snapshot;              // write the first picture there, then exit
    std::optional<std::filesystem::path> exportGlb;             // write the dressed model there, then exit
    std::optional<std::string> importOutfit;                    // a card file or an outfit code to wear first
    int screenWidth = 1080;                                     // the off-screen screen (--size WxH)
    int screenHeight = 1920;
    bool help = false;
};

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, const char* const* argv, std::string& error);

const char* RunnerUsage();

}  // namespace vestiqora
