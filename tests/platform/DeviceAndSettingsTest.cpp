#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/DeviceInfo.h"
#include "platform/settings/Settings.h"
#include "support/TempDir.h"

namespace {

using platform::SystemLanguage;

TEST(LanguageFromLocale, ReadsPosixLocalesAndLanguageTags) {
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
    EXPECT_EQ(platform::DesktopDeviceInfo("ja").Language(), SystemLanguage::Japanese);
    ::unsetenv("LC_ALL");
}

TEST(Settings, FileThenEnvironmentThenExplicitValues) {
    testsupport::TempDir dir;
    dir.Write("settings.json", R"({"platform": "ios", "server": "http://127.0.0.1:7070", "frames": 3})");
    auto settings = platform::Settings::Defaults();
    EXPECT_EQ(settings.Get("platform"), "android");
    ASSERT_TRUE(settings.MergeFile(dir.Path() / "settings.json"));
    EXPECT_EQ(settings.Get("platform"), "ios");
    EXPECT_EQ(settings.Get("frames"), "3");

    ::setenv("VESTIQORA_SERVER", "http://127.0.0.1:9999", 1);
    settings.MergeEnvironment();
    ::unsetenv("VESTIQORA_SERVER");
    EXPECT_EQ(settings.Get("server"), "http://127.0.0.1:9999");

    settings.Set("server", "http://127.0.0.1:1");
    EXPECT_EQ(settings.Get("server"), "http://127.0.0.1:1");
    EXPECT_EQ(settings.Get("missing", "fallback"), "fallback");
    EXPECT_FALSE(settings.Find("missing"));
}

TEST(Settings, AFileThatIsNotAnObjectChangesNothing) {
    testsupport::TempDir dir;
    dir.Write("bad.json", "[1, 2");
    dir.Write("array.json", "[1, 2]");
    auto settings = platform::Settings::Defaults();
    EXPECT_FALSE(settings.MergeFile(dir.Path() / "bad.json"));
    EXPECT_FALSE(settings.MergeFile(dir.Path() / "array.json"));
    EXPECT_FALSE(settings.MergeFile(dir.Path() / "absent.json"));
    EXPECT_EQ(settings.Get("platform"), "android");
}

TEST(Settings, DataFolderFollowsXdg) {
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(platform::Settings::DefaultDataFolder(), std::filesystem::path("/tmp/xdg-data/vestiqora"));
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(platform::Settings::DefaultDataFolder(),
              std::filesystem::path("/home/someone/.local/share/vestiqora"));
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
