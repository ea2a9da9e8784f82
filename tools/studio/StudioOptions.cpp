#include "studio/StudioOptions.h"

#include <string_view>

namespace vestiqora::studio {

const char* StudioUsage() {
    return "usage: vestiqora-studio icons [options]\n"
           "  icons            render every item's icon into content/UI/iconAtlas{,2}.{png,json}\n"
           "  --content DIR    the content folder (default: the source tree's content/)\n"
           "  --allow-missing  list the icons that could not be rendered but exit 0\n"
           "  --help           this text\n";
}

std::optional<StudioOptions> ParseStudioOptions(int argc, const char* const* argv,
                                                const std::filesystem::path& defaultContent, std::string& error) {
    StudioOptions options;
    options.contentDir = defaultContent;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--allow-missing") {
            options.allowMissing = true;
        } else if (arg == "--content") {
            if (i + 1 >= argc) {
                error = "--content needs a folder";
                return std::nullopt;
            }
            options.contentDir = argv[++i];
        } else if (arg == "icons" && options.command.empty()) {
            options.command = arg;
        } else {
            error = "unknown argument " + std::string(arg);
            return std::nullopt;
        }
    }
    if (options.command.empty() && !options.help) {
        error = "no command given";
        return std::nullopt;
    }
    return options;
}

}  // namespace vestiqora::studio
