// The desktop's opener (xdg-open), shared by the link opener and the share
// sheet: it gets a link or a file only when it is installed and a display
// is set, so headless runs never start a browser or a viewer.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

class DesktopOpener {
public:
    // True when the opener was started with target as its one argument (no
    // shell reads it); false when there is no display or no opener, or it
    // could not start (logged).
    static bool Open(std::string_view target);

    // Returns once every opener started so far has exited. The app never
    // waits for one; tests do, to read what it was given without polling.
    static void WaitForOpeners();

    // The first executable named program in the folders of path (PATH's form).
    static std::optional<std::filesystem::path> FindProgram(std::string_view program, std::string_view path);
};

}  // namespace platform
