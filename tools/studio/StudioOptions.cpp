/*
 * Turns the command line into StudioOptions in one pass from left to right, then checks what can
 * only be known at the end: that a command was given and that contact-sheet has its folder.
 * Options may stand before or after the command, but the sheet folder is recognised only once
 * contact-sheet has been read. The first bad argument stops the pass with a message in error and
 * no options.
 */
#include "studio/StudioOptions.h"

#include <charconv>
#include <string_view>

namespace vestiqora::studio {
namespace {

// Run in main.cpp compares the command with these words written out again, so a renamed command
// has to change there and in the usage text too.
constexpr std::string_view kIcons = "icons";
constexpr std::string_view kContactSheet = "contact-sheet";
constexpr std::string_view kGarmentCheck = "garment-check";
// Below this a caption cannot be read; above it one sheet outgrows a texture.
constexpr int kSmallestCell = 32;
constexpr int kLargestCell = 1024;

bool ParseCellSize(std::string_view text, int& size) {
    // from_chars stops at the first character that cannot belong to the number, so end must reach
    // the end of the text: 64 passes, 64px stops at p and is refused, and 16 parses but is below
    // the range.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size);
    return failure == std::errc() && end == text.data() + text.size() && size >= kSmallestCell &&
           size <= kLargestCell;
}

}  // namespace

const char* StudioUsage() {
    // The limits 32 and 1024 and the default 256 are plain text here and must follow
    // kSmallestCell, kLargestCell and kDefaultSheetCell.
    return "usage: vestiqora-studio icons [options]\n"
           "       vestiqora-studio contact-sheet OUT_DIR [--size N] [options]\n"
           "       vestiqora-studio garment-check [--known FILE] [options]\n"
           "  icons            render every item's icon into content/UI/iconAtlas{,2}.{png,json}\n"
           "  contact-sheet    put every record of the tables on the model and write one\n"
           "                   labelled grid per sub-category to OUT_DIR/<type>.png\n"
           "  garment-check    put every item on the bare model: fail on one that changes\n"
           "                   nothing and on a garment that changes the palms\n"
           "  --size N         contact-sheet cell size in pixels, 32 to 1024 (default 256)\n"
           "  --known FILE     garment-check: failures listed there (one a line, as printed)\n"
           "                   are reported but pass; a listed one that passes fails\n"
           "  --content DIR    the content folder (default: the source tree's content/)\n"
           "  --allow-missing  list the icons that could not be rendered but exit 0\n"
           "  --help           this text\n";
}

std::optional<StudioOptions> ParseStudioOptions(int argc, const char* const* argv,
                                                const std::filesystem::path& defaultContent,
                                                std::string& error) {
    StudioOptions options;
    options.contentDir = defaultContent;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--allow-missing") {
            options.allowMissing = true;
        } else if (arg == "--content") {
            if (!hasValue) {
                error = "--content needs a folder";
                return std::nullopt;
            }
            options.contentDir = argv[++i];
        } else if (arg == "--size") {
            if (!hasValue || !ParseCellSize(argv[i + 1], options.cellSize)) {
                error = "--size needs a number of pixels from 32 to 1024";
                return std::nullopt;
            }
            ++i;
        } else if (arg == "--known") {
            if (!hasValue) {
                error = "--known needs a file";
                return std::nullopt;
            }
            options.knownFailures = argv[++i];
        } else if ((arg == kIcons || arg == kContactSheet || arg == kGarmentCheck) &&
                   options.command.empty()) {
            // Taken only while no command is set, so in "contact-sheet icons" the second word
            // falls through to the next branch and becomes the output folder.
            options.command = arg;
        } else if (options.command == kContactSheet && options.outDir.empty() && !arg.starts_with("-")) {
            options.outDir = arg;
        } else {
            error = "unknown argument " + std::string(arg);
            return std::nullopt;
        }
    }
    // Help needs no command, but it is looked at only after the whole line has parsed, so a bad
    // argument beside it is still an error.
    if (options.help) return options;
    if (options.command.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    if (options.command == kContactSheet && options.outDir.empty()) {
        error = "contact-sheet needs an output folder";
        return std::nullopt;
    }
    return options;
}

}  // namespace vestiqora::studio
