/*
 * Turns the command line into RunnerOptions and supplies the help text. Arguments are read from
 * left to right, and the first bad one ends the parse with a message in error. Only the form of a
 * value is checked here, not whether a named file or folder exists. A repeated option replaces its
 * earlier value, except --set, whose pairs accumulate.
 */
#include "main/RunnerOptions.h"

#include <charconv>
#include <string_view>

namespace vestiqora {
namespace {

// The whole text must be a number that fits an int: "12" gives 12, while "12px", "0", "-3", "+5"
// and an empty text give nullopt.
std::optional<int> ParsePositive(std::string_view text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n <= 0) return std::nullopt;
    return n;
}

// "WxH" with both sides whole numbers > 0.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" leaves "20x30" for
    // the height and is refused.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto w = ParsePositive(text.substr(0, x));
    auto h = ParsePositive(text.substr(x + 1));
    // Both sides are checked before either is stored, so a bad size leaves width and height
    // untouched.
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

}  // namespace

// A string literal, so the caller has nothing to free. A new option needs a line here as well as a
// branch in ParseRunnerOptions.
const char* RunnerUsage() {
    return "usage: vestiqora [options]\n"
           "  --headless          render off-screen, no window\n"
           "  --frames N          run N frames, then exit\n"
           "  --script FILE       drive the session from a script (see docs/session-scripts.md)\n"
           "  --data-dir DIR      keep everything the app writes under DIR\n"
           "  --lang LOCALE       device language, e.g. ko, ja, en_US (default: LC_ALL/LANG)\n"
           "  --content DIR       the content folder (default: the source tree's content/)\n"
           "  --settings FILE     settings file (default: $XDG_CONFIG_HOME/vestiqora/settings.json)\n"
           "  --set KEY=VALUE     override one setting (e.g. platform=ios)\n"
           "  --realtime          wall-clock frame timing without a window\n"
           "  --snapshot FILE     after start-up, write the main camera's picture as a PNG and exit\n"
           "  --export-glb FILE   once the model is dressed, write it as a binary glTF file and exit\n"
           "  --import FILE|CODE  wear an outfit card (a file) or an outfit code first\n"
           "  --size WxH          the off-screen screen size (default 1080x1920)\n"
           "  --help              this text\n";
}

std::optional<RunnerOptions> ParseRunnerOptions(int argc, const char* const* argv, std::string& error) {
    RunnerOptions options;
    options.contentDir = VQ_DEFAULT_CONTENT_DIR;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken as it stands: "--script --headless" makes "--headless" the script's name.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets the flag; parsing goes on, so a bad argument after --help still fails.
            options.help = true;
        } else if (arg == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            // ParsePositive does not fit here because 0 is a valid frame count.
            int n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || end != v->data() + v->size() || n < 0) {
                error = "--frames needs a whole number >= 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.frames = n;
        } else if (arg == "--size") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!ParseSize(*v, options.screenWidth, options.screenHeight)) {
                error = "--size needs WIDTHxHEIGHT in pixels, e.g. 1080x1920, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--script" || arg == "--data-dir" || arg == "--lang" || arg == "--content" ||
                   arg == "--settings" || arg == "--set" || arg == "--snapshot" || arg == "--export-glb" ||
                   arg == "--import") {
            auto v = value();
            if (!v) return std::nullopt;
            if (arg == "--script")
                options.script = *v;
            else if (arg == "--data-dir")
                options.dataDir = *v;
            else if (arg == "--lang")
                options.lang = *v;
            else if (arg == "--content")
                options.contentDir = *v;
            else if (arg == "--settings")
                options.settingsFile = *v;
            else if (arg == "--snapshot")
                options.snapshot = *v;
            else if (arg == "--export-glb")
                options.exportGlb = *v;
            else if (arg == "--import")
                options.importOutfit = *v;
            else {
                // The first equals sign splits the pair: "a=b=c" gives key "a" and value "b=c",
                // and "a=" an empty value. An empty key, as in "=b", is refused.
                const auto eq = v->find('=');
                if (eq == std::string::npos || eq == 0) {
                    error = "--set needs KEY=VALUE, not \"" + *v + "\"";
                    return std::nullopt;
                }
                // Pairs keep their command-line order and are applied in it, so the last one for a
                // key wins.
                options.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
            }
        } else {
            // Bare words without dashes end up here too, as there are no positional arguments.
            error = "unknown option \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace vestiqora
