/*
 * Checks how a locale name becomes a language, how settings are layered and where the data folder
 * lies. Settings begin with the defaults; a file, the environment and direct calls to Set are then
 * applied in that order, and the later value wins. A file that cannot be used is refused as a
 * whole, with a reason. Some tests change environment variables of the whole process, so they
 * count on running one at a time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/device/DeviceInfo.h"
#include "platform/settings/Settings.h"
#include "support/TempDir.h"

namespace {

using platform::SystemLanguage;

// The stream is a temporary, so the file is flushed and closed by the time this returns and can be
// read at once.
void Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LanguageFromLocale, ReadsPosixLocalesAndLanguageTags) {
    // Only the language part counts, in either case and with either separator. A language without
    // a value of its own, such as pt, is Other; C, POSIX and an empty name state no language and
    // are Unknown.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean},  {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ja", SystemLanguage::Japanese},         {"fr-CA", SystemLanguage::French},
        {"en_US.UTF-8", SystemLanguage::English}, {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},       {"", SystemLanguage::Unknown},
        {"pt_BR", SystemLanguage::Other},         {"KO", SystemLanguage::Korean},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(platform::LanguageFromLocale(locale), language) << locale;
}

TEST(DesktopDeviceInfo, TheOverrideWinsOverTheEnvironment) {
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(platform::DesktopDeviceInfo().Language(), SystemLanguage::Korean);
    // LC_ALL still says Korean here, so Japanese can only come from the override.
    EXPECT_EQ(platform::DesktopDeviceInfo("ja").Language(), SystemLanguage::Japanese);
    ::unsetenv("LC_ALL");
}

TEST(Settings, FileThenEnvironmentThenExplicitValues) {
    testsupport::TempDir dir;
    dir.Write("settings.json", R"({"platform": "ios", "server": "http://127.0.0.1:7070", "frames": 3})");
    auto settings = platform::Settings::Defaults();
    EXPECT_EQ(settings.Get("platform"), "android");
    std::string error;
    ASSERT_TRUE(settings.MergeFile(dir.Path() / "settings.json", error)) << error;
    EXPECT_EQ(settings.Get("platform"), "ios");
    // The file holds the number 3, but settings are kept and read as text.
    EXPECT_EQ(settings.Get("frames"), "3");

    ::setenv("VESTIQORA_SERVER", "http://127.0.0.1:9999", 1);
    settings.MergeEnvironment();
    ::unsetenv("VESTIQORA_SERVER");
    // The variable is already gone from the environment: its value was copied during the merge.
    EXPECT_EQ(settings.Get("server"), "http://127.0.0.1:9999");

    settings.Set("server", "http://127.0.0.1:1");
    EXPECT_EQ(settings.Get("server"), "http://127.0.0.1:1");
    EXPECT_EQ(settings.Get("missing", "fallback"), "fallback");
    // Find tells a missing setting from one that is present, which Get with a fallback hides.
    EXPECT_FALSE(settings.Find("missing"));
}

// Each damaged settings file is refused with its reason and changes nothing.
TEST(Settings, ADamagedFileChangesNothingAndSaysWhy) {
    testsupport::TempDir dir;
    // The brackets balance, so only the depth is wrong. A parser that recursed once per bracket
    // could run out of stack here.
    const std::string deep = "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* error;
    } cases[] = {
        {"garbled", [](const auto& f) { Write(f, R"({"platform": "ios", )"); },
         "not valid JSON (parse error at line 1, column 21: syntax error while parsing object key - "
         "unexpected "
         "end of input; expected string literal)"},
        {"array", [](const auto& f) { Write(f, "[1, 2]"); }, "not a JSON object of settings"},
        {"number out of range", [](const auto& f) { Write(f, R"({"platform": "ios", "frames": 1e400})"); },
         "not valid JSON (number overflow parsing '1e400')"},
        {"nested 200000 deep", [&](const auto& f) { Write(f, deep); },
         "not valid JSON (nesting deeper than 64 levels)"},
        {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }, "not a regular file"},
        {"a FIFO", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
        {"too large",
         [](const auto& f) {
             // The value alone is as long as the limit, and the 9 characters around it push the
             // file just over.
             Write(f, "{\"a\": \"" + std::string(platform::Settings::kMaxFileBytes, 'x') + "\"}");
         },
         "larger than 1048576 bytes"},
        {"absent", [](const auto&) {}, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.Path() / c.name;
        c.make(file);
        auto settings = platform::Settings::Defaults();
        std::string error;
        // Nobody writes to the FIFO, so an ordinary blocking open would wait here for ever instead
        // of returning a reason.
        EXPECT_FALSE(settings.MergeFile(file, error));
        EXPECT_EQ(error, c.error);
        // The garbled and out-of-range files name ios before the damage, so android shows that
        // nothing read up to that point was applied.
        EXPECT_EQ(settings.Get("platform"), "android");
        EXPECT_FALSE(settings.Find("frames"));
    }
}

TEST(Settings, DataFolderFollowsXdg) {
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(platform::Settings::DefaultDataFolder(), std::filesystem::path("/tmp/xdg-data/vestiqora"));
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", "/home/someone", 1);
    // Without XDG_DATA_HOME the folder is built from HOME and .local/share, the default of the XDG
    // convention.
    EXPECT_EQ(platform::Settings::DefaultDataFolder(),
              std::filesystem::path("/home/someone/.local/share/vestiqora"));
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
