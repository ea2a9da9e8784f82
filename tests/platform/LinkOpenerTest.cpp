#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/links/DesktopLinkOpener.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"

namespace {

using platform::DesktopLinkOpener;
using platform::LogSeverity;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// A stand-in for the desktop's opener that writes its arguments to a file.
void WriteFakeOpener(const testsupport::TempDir& dir) {
    const auto out = (dir.Path() / "opened.txt").string();
    dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out + ".tmp' && /bin/mv '" + out +
                                  ".tmp' '" + out + "'\n");
    ::chmod((dir.Path() / "bin/xdg-open").c_str(), 0755);
}

std::optional<std::string> WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopLinkOpener, FindsAProgramInTheFoldersOfPath) {
    testsupport::TempDir dir;
    WriteFakeOpener(dir);
    dir.Write("plain/xdg-open", "not executable");
    const std::string bin = (dir.Path() / "bin").string();
    const std::string plain = (dir.Path() / "plain").string();
    EXPECT_EQ(DesktopLinkOpener::FindProgram("xdg-open", plain + "::" + bin), dir.Path() / "bin/xdg-open");
    EXPECT_FALSE(DesktopLinkOpener::FindProgram("xdg-open", plain));
    EXPECT_FALSE(DesktopLinkOpener::FindProgram("xdg-open", ""));
}

TEST(DesktopLinkOpener, WithoutADisplayTheLinkIsOnlyLogged) {
    testsupport::TempDir dir;
    WriteFakeOpener(dir);
    ScopedEnv path("PATH", (dir.Path() / "bin").c_str());
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::PlatformLogCapture log;
    DesktopLinkOpener().OpenURL("market://details?id=com.example");
    EXPECT_TRUE(log.Contains(LogSeverity::Warning, {"Open link: market://details?id=com.example"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "opened.txt"));
}

TEST(DesktopLinkOpener, TheOpenerGetsTheLinkAsOneArgumentNeverThroughAShell) {
    testsupport::TempDir dir;
    WriteFakeOpener(dir);
    ScopedEnv path("PATH", (dir.Path() / "bin").c_str());
    ScopedEnv display("DISPLAY", ":99");
    const std::string url = "mailto:a@b.invalid?subject=x y;touch pwned&body=$(id)'\"";
    testsupport::PlatformLogCapture log;
    DesktopLinkOpener().OpenURL(url);
    EXPECT_EQ(WaitForFile(dir.Path() / "opened.txt"), url + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(log.Captured().empty());
}

}  // namespace
