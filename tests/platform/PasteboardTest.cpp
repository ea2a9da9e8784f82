// The desktop pasteboard: the session's clipboard tool is asked only with a
// display, its output is the text, and a failing or missing tool gives none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/pasteboard/DesktopPasteboard.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using testsupport::ScopedEnv;

// A stand-in clipboard tool in its own folder on PATH.
void Tool(const testsupport::TempDir& folder, const std::string& name, const std::string& body) {
    const auto path = folder.Path() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
}

TEST(DesktopPasteboard, ReadsTheClipboardToolOfTheSessionOnly) {
    testsupport::TempDir tools;
    Tool(tools, "xclip", "[ \"$1 $2 $3\" = \"-selection clipboard -o\" ] && printf 'CODE-123' || exit 3");
    Tool(tools, "wl-paste", "printf 'from wayland'");
    ScopedEnv path("PATH", tools.Path().c_str());
    {
        ScopedEnv x("DISPLAY", ":5");
        ScopedEnv wayland("WAYLAND_DISPLAY", "");
        EXPECT_EQ(platform::DesktopPasteboard().Text(), "CODE-123");
    }
    {
        ScopedEnv x("DISPLAY", "");
        ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
        EXPECT_EQ(platform::DesktopPasteboard().Text(), "from wayland");
    }
    {
        ScopedEnv x("DISPLAY", "");
        ScopedEnv wayland("WAYLAND_DISPLAY", "");
        EXPECT_EQ(platform::DesktopPasteboard().Text(), std::nullopt) << "no display, no pasteboard";
    }
}

TEST(DesktopPasteboard, AFailingToolOrNoneGivesNoText) {
    testsupport::TempDir tools;
    Tool(tools, "xclip", "exit 1");
    ScopedEnv path("PATH", tools.Path().c_str());
    ScopedEnv x("DISPLAY", ":5");
    ScopedEnv wayland("WAYLAND_DISPLAY", "");
    EXPECT_EQ(platform::DesktopPasteboard().Text(), std::nullopt);
    ScopedEnv nowhere("PATH", "/nonexistent");
    EXPECT_EQ(platform::DesktopPasteboard().Text(), std::nullopt);
}

}  // namespace
