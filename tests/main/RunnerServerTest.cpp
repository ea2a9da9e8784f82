// The runner gives the app its game server: the account manager sits on the
// context from the first frame, aimed at the configured address.
#include <gtest/gtest.h>

#include "app/online/UserAccountManager.h"
#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "main/Runner.h"
#include "support/IsolatedRunnerOptions.h"
#include "support/TempDir.h"

namespace {

TEST(RunnerServer, TheAccountManagerUsesTheServerSettingsAndABadAddressIsReported) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://game.example.org/", "https://game.example.org"},
        {"game.example.org:7070", "game.example.org:7070"},
    };
    // StyleDB is unloaded through a static call, so its tables outlive a runner; each case drops
    // them first and starts with its own data folder.
    for (const auto& [setting, baseUri] : cases) {
        vestiqora::StyleDB::UnloadDB();
        testsupport::TempDir data;
        vestiqora::RunnerOptions options = testsupport::IsolatedRunnerOptions(data);
        options.settings = {{"server_base_uri", setting}};
        // The capture is set up before the runner, so warnings from Start and from the first frame
        // both reach it.
        engine::LogCapture log;
        vestiqora::Runner runner(options);
        ASSERT_TRUE(runner.Start());
        runner.RunFrames(1);
        auto* account = runner.GetHost().Find("GameContext")->GetComponent<vestiqora::UserAccountManager>();
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->Server().BaseUri(), baseUri);
        // The warning must come exactly when the setting has no "://". The first case has one and
        // loses its trailing slash; "game.example.org:7070" has none, is warned about and still
        // becomes the base address unchanged.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "is not an http(s) URL"),
                  setting.find("://") == std::string::npos)
            << setting;
    }
    vestiqora::StyleDB::UnloadDB();
}

}  // namespace
