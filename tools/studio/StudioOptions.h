// The studio's command line: `vestiqora-studio icons [--content DIR] [--allow-missing]` and
// `vestiqora-studio contact-sheet OUT_DIR [--size N] [--content DIR]` and
// `vestiqora-studio garment-check [--known FILE] [--content DIR]`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vestiqora::studio {

struct StudioOptions {
    static constexpr int kDefaultSheetCell = 256;

    std::string command;  // "icons", "contact-sheet" or "garment-check"
    std::filesystem::path contentDir;
    bool allowMissing = false;            // icons that could not be rendered are listed, not failed
    std::filesystem::path outDir;         // contact-sheet: where the sheets go
    int cellSize = kDefaultSheetCell;     // contact-sheet: the pictures' size in pixels
    std::filesystem::path knownFailures;  // garment-check: the failures that do not fail it
    bool help = false;
};

// Parses argv; on a bad argument returns nullopt and sets error.
std::optional<StudioOptions> ParseStudioOptions(int argc, const char* const* argv,
                                                const std::filesystem::path& defaultContent,
                                                std::string& error);

const char* StudioUsage();

}  // namespace vestiqora::studio
