// The studio's command line: `vestiqora-studio icons [--content DIR] [--allow-missing]`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vestiqora::studio {

struct StudioOptions {
    std::string command;  // "icons"
    std::filesystem::path contentDir;
    bool allowMissing = false;  // icons that could not be rendered are listed, not failed
    bool help = false;
};

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<StudioOptions> ParseStudioOptions(int argc, const char* const* argv,
                                                const std::filesystem::path& defaultContent, std::string& error);

const char* StudioUsage();

}  // namespace vestiqora::studio
