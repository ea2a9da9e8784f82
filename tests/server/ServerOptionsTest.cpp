/*
 * Checks ParseServerOptions from the outside: which command lines it takes, what it says about
 * those it refuses, which values stand without options, and how a configuration file reaches the
 * result. A call gets an argv with the program name first and an error string; a returned value
 * means accepted, and otherwise the string explains the refusal. No server is started here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/ServerOptions.h"
#include "support/TempDir.h"

namespace servertest {
namespace {

TEST(ServerOptions, CommandLines) {
    using vestiqora::server::ParseServerOptions;
    const struct {
        std::vector<const char*> args;
        const char* errorHas;  // nullptr: accepted
    } cases[] = {
        {{"--listen", "127.0.0.1:8080", "--dev-auth"}, nullptr},
        {{"--listen", "[::1]:0", "--dev-auth"}, nullptr},
        {{"--listen", "0.0.0.0:7070"}, nullptr},
        {{"--listen", "0.0.0.0:7070", "--dev-auth"}, "--dev-auth is refused unless"},
        {{"--listen", "10.1.2.3:7070", "--dev-auth"}, "--dev-auth is refused unless"},
        {{"--listen", "127.0.0.1"}, "--listen needs HOST:PORT"},
        {{"--listen", "127.0.0.1:70000"}, "--listen needs HOST:PORT"},
        {{"--db"}, "--db needs a value"},
        {{"--threads", "0"}, "--threads needs a number"},
        {{"--config", "/nonexistent/vq.json"}, "cannot read /nonexistent/vq.json"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"vestiqora-server"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto options = ParseServerOptions(int(argv.size()), argv.data(), error);
        EXPECT_EQ(options.has_value(), c.errorHas == nullptr) << c.args[0] << " " << error;
        if (c.errorHas) {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
        }
    }
    // With argc 1 there is nothing to parse, so the defaults come back. The database path follows
    // the data folder, hence the comparison with dataDir.
    std::string error;
    const char* defaults[] = {"vestiqora-server"};
    const auto options = ParseServerOptions(1, defaults, error);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->host, "127.0.0.1");
    EXPECT_EQ(options->port, 7070);
    EXPECT_FALSE(options->devAuth);
    EXPECT_EQ(options->db, (options->dataDir / "accounts.sqlite").string());
}

TEST(ServerOptions, TheConfigurationFileNamesTheTrustedIssuers) {
    testsupport::TempDir dir;
    dir.Write("server.json", R"({"issuers":[{"issuer":"https://accounts.google.com","provider":"google",)"
                             R"("audiences":["client-1"],"keys_file":"google-keys.json"}]})");
    // argv only borrows these characters, so the string has to stay alive during the call.
    const std::string file = (dir.Path() / "server.json").string();
    const char* argv[] = {"vestiqora-server", "--config", file.c_str()};
    std::string error;
    const auto options = vestiqora::server::ParseServerOptions(3, argv, error);
    ASSERT_TRUE(options.has_value()) << error;
    ASSERT_EQ(options->issuers.size(), 1u);
    EXPECT_EQ(options->issuers[0].issuer, "https://accounts.google.com");
    // The relative keys_file is resolved against the configuration file's folder. No such key file
    // is written here, so parsing must succeed without it.
    EXPECT_EQ(options->issuers[0].keysFile, dir.Path() / "google-keys.json");
}

}  // namespace
}  // namespace servertest
