/*
 * Checks how links and shared files are handed to the desktop's opener program, and that they are
 * logged when there is no display. A fake xdg-open script in a temporary folder replaces the real
 * one through PATH, and DISPLAY and WAYLAND_DISPLAY decide whether it may be used. The script
 * records its arguments in opened.txt, which OpenedWith reads after the started processes have
 * ended.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/links/DesktopLinkOpener.h"
#include "platform/links/DesktopOpener.h"
#include "platform/share/DesktopShareSheet.h"
#include "support/PlatformLogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using platform::DesktopLinkOpener;
using platform::DesktopOpener;
using platform::LogSeverity;
using testsupport::ScopedEnv;

// A stand-in for the desktop's opener that writes its arguments to a file.
void WriteFakeOpener(const testsupport::TempDir& dir) {
    // The shell's printf repeats its format for each argument, so arguments a and b are recorded
    // as a|b| and the bars show where each one ends. The text is renamed into place when complete.
    // The full path of mv is needed because the tests reduce PATH to the folder of this script.
    const auto out = (dir.Path() / "opened.txt").string();
    dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out + ".tmp' && /bin/mv '" + out +
                                  ".tmp' '" + out + "'\n");
    ::chmod((dir.Path() / "bin/xdg-open").c_str(), 0755);
}

// What the opener was given, once every opener started has exited.
std::optional<std::string> OpenedWith(const std::filesystem::path& file) {
    // Reading before the opener has exited could miss the file. An empty optional means that
    // nothing was recorded, which differs from an opener that wrote empty text.
    DesktopOpener::WaitForOpeners();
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
    // The search has to pass a file of the right name that is not executable, then the empty entry
    // between the two colons.
    EXPECT_EQ(DesktopOpener::FindProgram("xdg-open", plain + "::" + bin), dir.Path() / "bin/xdg-open");
    EXPECT_FALSE(DesktopOpener::FindProgram("xdg-open", plain));
    EXPECT_FALSE(DesktopOpener::FindProgram("xdg-open", ""));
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
    EXPECT_EQ(OpenedWith(dir.Path() / "opened.txt"), std::nullopt);
}

TEST(DesktopLinkOpener, TheOpenerGetsTheLinkAsOneArgumentNeverThroughAShell) {
    testsupport::TempDir dir;
    WriteFakeOpener(dir);
    ScopedEnv path("PATH", (dir.Path() / "bin").c_str());
    ScopedEnv display("DISPLAY", ":99");
    // A shell would split this at the space, semicolon and ampersand and expand the $(id). The
    // exact text followed by a single bar shows that it arrived whole.
    const std::string url = "mailto:a@b.invalid?subject=x y;touch pwned&body=$(id)'\"";
    testsupport::PlatformLogCapture log;
    DesktopLinkOpener().OpenURL(url);
    EXPECT_EQ(OpenedWith(dir.Path() / "opened.txt"), url + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(log.Captured().empty());
}

}  // namespace

namespace {

TEST(DesktopShareSheet, WithoutADisplayEachFileIsLoggedAndTheOpenerGetsItOtherwise) {
    testsupport::TempDir dir;
    WriteFakeOpener(dir);
    ScopedEnv path("PATH", (dir.Path() / "bin").c_str());
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    platform::DesktopShareSheet sheet;
    {
        ScopedEnv display("DISPLAY", nullptr);
        testsupport::PlatformLogCapture log;
        sheet.Clear();
        sheet.SetTitle("Vestiqora");
        sheet.SetSubject("");
        sheet.AddFile("/pictures/Photo 1.png", "");
        sheet.Share();
        EXPECT_TRUE(log.Contains(LogSeverity::Warning, {"Share: /pictures/Photo 1.png"}));
    }
    ScopedEnv display("DISPLAY", ":99");
    testsupport::PlatformLogCapture log;
    // The file added in the block above is still in the sheet, so sharing again needs no second
    // AddFile.
    sheet.Share();
    EXPECT_EQ(OpenedWith(dir.Path() / "opened.txt"), "/pictures/Photo 1.png|");
    EXPECT_TRUE(log.Captured().empty());
}

}  // namespace
