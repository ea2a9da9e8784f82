/*
 * Drives the game server over HTTP through its account endpoints and the few that need no sign-in.
 * For each test the fixture picks a database, starts a RunningServer on it and points a WireClient
 * at its port. A test then gets a token from the development issuer, turns it into a user id with
 * Register, and needs both to load or store a save copy. The tests run on SQLite and on
 * PostgreSQL. Where a test reads the log it stops the server first, so that has to be its last
 * step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "codec/PacketRecords.h"
#include "codec/RecordJson.h"
#include "server/PostgresTemp.h"
#include "server/ServerFixture.h"
#include "server/db/AccountStore.h"
#include "support/TempDir.h"

namespace servertest {
namespace {

using namespace vestiqora::codec;

class GameServerTest : public testing::TestWithParam<Backend> {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests can use server and
    // client without checking them.
    void SetUp() override {
        std::string why;
        const auto db = DatabaseFor(GetParam(), dir.Path(), why);
        if (!db) GTEST_SKIP() << why;
        database = *db;
        server = std::make_unique<RunningServer>(dir.Path(), *db);
        client = std::make_unique<WireClient>(server->Port());
    }

    // Registers the account of a fresh token; returns its user id.
    std::string Register(const std::string& token, const std::string& key) {
        // The key must belong to the token's account, or the server answers 403. Repeating the
        // call for the same account is allowed and yields the same id.
        EXPECT_EQ(client->Post("/user/regist", token, SendUerInfoRegist{key, 1}).status, 200);
        const auto info =
            WireClient::As<RecvUserInfoGet>(client->Post("/user/info", token, SendUserInfoGet{key, 1}));
        EXPECT_EQ(info.status, "ok");
        return info.data.userid;
    }

    // Checks the HTTP status but not the record's own status, which is "error" for an account that
    // has no copy yet; store one first.
    UserSaveData Load(const std::string& token, const std::string& userId) {
        const auto reply = client->Post("/user/savedataget", token, SendUserSaveDataGet{userId, 1});
        EXPECT_EQ(reply.status, 200);
        return WireClient::As<RecvUserSaveData>(reply).savedata;
    }

    // Sends a complete copy in which only coin is set, so the other fields go out with their
    // defaults. The status is returned unchecked for the caller to judge.
    int StoreCoins(const std::string& token, const std::string& userId, int coin) {
        UserSaveData copy;
        copy.coin = coin;
        return client->Post("/user/savedataset", token, SendUserSaveData{userId, 1, EncodeRecord(copy)})
            .status;
    }

    // Members are destroyed in reverse order: the client, then the server, which stops and joins
    // its thread, and the folder last. Declared the other way round, the folder would vanish under
    // a running server.
    testsupport::TempDir dir;
    std::string database;
    std::unique_ptr<RunningServer> server;
    std::unique_ptr<WireClient> client;
};

TEST_P(GameServerTest, AnAccountIsRegisteredStoredAndComesBack) {
    const std::string token = client->Token("alice@example.com", "google");
    ASSERT_FALSE(token.empty());
    const std::string key = "alice@example.com.g";

    // The token is valid but the account is not registered yet, so the reply still maps onto its
    // record and reports "error".
    const auto before =
        WireClient::As<RecvUserInfoGet>(client->Post("/user/info", token, SendUserInfoGet{key, 1}));
    EXPECT_EQ(before.status, "error");

    const auto regist = client->Post("/user/regist", token, SendUerInfoRegist{key, 1});
    EXPECT_EQ(regist.text, R"({"status":"ok","data":""})");
    // The account already exists from the call above, so this is a repeated registration, and the
    // one below is the third.
    const std::string userId = Register(token, key);
    EXPECT_TRUE(std::regex_match(userId, std::regex("[0-9a-f]{32}"))) << userId;
    EXPECT_EQ(Register(token, key), userId) << "registering again keeps the id";

    const auto time =
        WireClient::As<RecvUserTimeInfo>(client->Post("/user/gettime", token, SendUserTimeInfo{key}));
    EXPECT_EQ(time.userkey, key);
    EXPECT_TRUE(std::regex_match(time.date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << time.date;
    EXPECT_GE(time.weeknum, 1);
    EXPECT_GE(time.phase, 1);

    // The values are picked to strain storage: quotes, a backslash and braces in an item name,
    // lists that must stay paired by position, and a number sent twice.
    UserSaveData copy;
    copy.coin = 120;
    copy.saveOpen = 33;
    copy.itemlist = {"shop_03", "it's \"quoted\" \\ {braced}"};
    copy.stampIDList = {3, 9};
    copy.stampCounts = {5, 0};
    copy.pallateOpenList = {2, 7, 2};
    copy.enableItemKey = {"Hair"};
    copy.enableItemValue = {4};
    const auto stored =
        client->Post("/user/savedataset", token, SendUserSaveData{userId, 1, EncodeRecord(copy)});
    EXPECT_EQ(stored.status, 200);
    EXPECT_EQ(stored.text, R"({"status":"ok","data":""})");

    const auto reply = WireClient::As<RecvUserSaveData>(
        client->Post("/user/savedataget", token, SendUserSaveDataGet{userId, 1}));
    EXPECT_EQ(reply.status, "ok");
    EXPECT_EQ(reply.userid, userId);
    // The repeated 2 comes back once, so {2, 7, 2} is expected as {2, 7}. The remaining fields
    // must return exactly as sent.
    copy.pallateOpenList = {2, 7};
    EXPECT_EQ(reply.savedata, copy);

    const auto info =
        WireClient::As<RecvUserInfoGet>(client->Post("/user/info", token, SendUserInfoGet{key, 1}));
    // No call set this list directly: the user info shows the items of the copy just stored.
    EXPECT_EQ(info.data.itemlist.items, copy.itemlist);
    EXPECT_EQ(info.data.platform, 1);
    // A path with a quote and a byte that is not UTF-8 (after URL decoding).
    EXPECT_EQ(client->PostBody("/user/a%22b%C3", token, "").status, 404);

    // Stopping joins the server's thread, so the request lines are complete and the stream is no
    // longer written while it is read.
    const std::string log = server->StopAndLog();
    EXPECT_NE(log.find(R"("method":"POST","path":"/user/savedataset","status":200,"duration_ms":)"),
              std::string::npos)
        << log;
    // Every line is one JSON object.
    std::istringstream lines(log);
    int notFound = 0;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a damaged line yields a discarded value that is not an
        // object, so the assertion can print the line.
        const auto parsed = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << line;
        if (parsed.value("status", 0) != 404) continue;
        ++notFound;
        // The quote survives the JSON escaping. The lone byte C3 is not valid UTF-8 and appears as
        // EF BF BD, the encoding of the replacement character U+FFFD.
        EXPECT_EQ(parsed["path"], "/user/a\"b\xEF\xBF\xBD") << line;
    }
    EXPECT_EQ(notFound, 1);
    // Searching for the first 20 characters also finds a token that was logged in shortened form.
    EXPECT_EQ(log.find(token.substr(0, 20)), std::string::npos) << "the log holds no token";
    EXPECT_EQ(log.find("shop_03"), std::string::npos) << "the log holds no body";
}

TEST_P(GameServerTest, AnotherAccountsKeyOrIdIsRefusedAtEveryEndpoint) {
    const std::string alice = client->Token("alice@example.com", "google");
    const std::string bob = client->Token("bob@example.com", "facebook");
    const std::string aliceId = Register(alice, "alice@example.com.g");
    const std::string bobId = Register(bob, "bob@example.com.fb");
    ASSERT_EQ(StoreCoins(bob, bobId, 77), 200);

    const std::string bobKey = "bob@example.com.fb";
    UserSaveData rich;
    // 999 differs from bob's 77, so a forged store that got through would show in the load after
    // the loop.
    rich.coin = 999;
    const std::string richCopy = EncodeRecord(rich);
    // Overwrites the last four characters with a letter that differs from the token's last one, so
    // the text is sure to change: a token ending in "xyzA" ends in "BBBB".
    const std::string damaged = alice.substr(0, alice.size() - 4) + (alice.back() == 'A' ? "BBBB" : "AAAA");
    // 401 stands for a failed sign-in, 403 for a good one that names an account not its own. An
    // unknown id gets the same 403 as bob's real one, so the answer does not reveal which ids
    // exist.
    const struct {
        const char* name;
        std::string token;
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        {"regist other key", alice, "/user/regist", EncodeWireBody(SendUerInfoRegist{bobKey, 2}), 403},
        {"info other key", alice, "/user/info", EncodeWireBody(SendUserInfoGet{bobKey, 2}), 403},
        {"time other key", alice, "/user/gettime", EncodeWireBody(SendUserTimeInfo{bobKey}), 403},
        {"load other id", alice, "/user/savedataget", EncodeWireBody(SendUserSaveDataGet{bobId, 2}), 403},
        {"store other id", alice, "/user/savedataset", EncodeWireBody(SendUserSaveData{bobId, 2, richCopy}),
         403},
        {"load empty id", alice, "/user/savedataget", EncodeWireBody(SendUserSaveDataGet{"", 1}), 403},
        {"store empty id", alice, "/user/savedataset", EncodeWireBody(SendUserSaveData{"", 1, richCopy}),
         403},
        {"load unknown id", alice, "/user/savedataget",
         EncodeWireBody(SendUserSaveDataGet{std::string(32, '0'), 1}), 403},
        {"no token", "", "/user/savedataget", EncodeWireBody(SendUserSaveDataGet{bobId, 2}), 401},
        {"damaged token", damaged, "/user/info", EncodeWireBody(SendUserInfoGet{"alice@example.com.g", 1}),
         401},
        {"not a token", "x.y.z", "/user/savedataset", EncodeWireBody(SendUserSaveData{aliceId, 1, richCopy}),
         401},
    };
    for (const auto& c : cases) {
        const auto reply = client->PostBody(c.path, c.token, c.body);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.text, R"({"status":"error","data":""})") << c.name;
    }
    EXPECT_EQ(Load(bob, bobId).coin, 77) << "bob's copy is untouched";
    // Alice may load her own id. The "error" shows that her refused stores, including the one with
    // an empty id, left no copy on her account either.
    const auto aliceLoad = client->Post("/user/savedataget", alice, SendUserSaveDataGet{aliceId, 1});
    EXPECT_EQ(WireClient::As<RecvUserSaveData>(aliceLoad).status, "error") << "alice has no copy yet";
}

TEST_P(GameServerTest, DamagedBodiesGet400AndNothingIsStored) {
    const std::string token = client->Token("carol@example.com", "apple");
    const std::string key = "carol@example.com.app";
    const std::string userId = Register(token, key);
    // 5 is the value that must survive. Several rows below carry 6, so a damaged body that was
    // stored after all would be noticed.
    ASSERT_EQ(StoreCoins(token, userId, 5), 200);

    // The copy travels as JSON text inside a field of the JSON body, which is then Base64. Rows
    // built with this have a sound outer body and a bad copy inside.
    const auto store = [&](const std::string& savedata) {
        return EncodeWireBody(SendUserSaveData{userId, 1, savedata});
    };
    const std::string good = store(R"({"coin":6})");
    // 70 opening and 70 closing brackets are well-formed JSON, so only the nesting depth can be
    // the reason for the refusal.
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    // The stamp count of 6 lies just above the 5 that the round-trip test stores. In the last row
    // 65,536 spaces grow to 87,384 Base64 characters, and the size is answered with 413 instead of
    // 400.
    const struct {
        const char* name;
        std::string body;
        int status;
    } cases[] = {
        {"not Base64", "{\"userid\":\"" + userId + "\"}", 400},
        {"truncated", good.substr(0, good.size() - 3), 400},
        {"line break", good.substr(0, 8) + "\n" + good.substr(8), 400},
        {"not JSON", EncodeBase64("{userid: 1"), 400},
        {"wrong type", EncodeBase64(R"({"userid":1,"savedata":"{}"})"), 400},
        {"deep body", EncodeBase64(R"({"userid":")" + userId + R"(","x":)" + deep + "}"), 400},
        {"copy not JSON", store("{coin:6"), 400},
        {"copy deep", store(R"({"coin":6,"itemlist":)" + deep + "}"), 400},
        {"copy negative coins", store(R"({"coin":-6})"), 400},
        {"copy stamp count 6", store(R"({"coin":6,"stampIDList":[1],"stampCounts":[6]})"), 400},
        {"copy pairs differ", store(R"({"coin":6,"enableItemKey":["Hair"],"enableItemValue":[]})"), 400},
        {"too large", EncodeBase64(std::string(64 * 1024, ' ')), 413},
    };
    for (const auto& c : cases) {
        const auto reply = client->PostBody("/user/savedataset", token, c.body);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.text, R"({"status":"error","data":""})") << c.name;
    }
    EXPECT_EQ(Load(token, userId).coin, 5);
    // The undamaged body is accepted, so the truncated and line-break rows made from it failed
    // through their damage alone.
    EXPECT_EQ(client->PostBody("/user/savedataset", token, good).status, 200);
    EXPECT_EQ(Load(token, userId).coin, 6);
}

// Each thread loads its account's copy, changes it and stores it whole, ten times over. An account
// belongs to one thread only, because two threads doing this on the same copy could overwrite each
// other.
TEST_P(GameServerTest, ManyClientsAddingCoinsLoseNoUpdate) {
    constexpr int kAccounts = 12, kRounds = 10;
    struct Player {
        std::string token, userId;
    };
    std::vector<Player> players;
    for (int a = 0; a < kAccounts; ++a) {
        const std::string email = "p" + std::to_string(a) + "@example.com";
        Player p{client->Token(email, "google"), ""};
        p.userId = Register(p.token, email + ".g");
        ASSERT_EQ(StoreCoins(p.token, p.userId, 0), 200);
        players.push_back(p);
    }
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (const Player& p : players) {
        threads.emplace_back([&, p] {
            // A client per thread means a connection per thread, so requests of different accounts
            // can overlap in the server.
            WireClient own(server->Port());
            for (int round = 0; round < kRounds; ++round) {
                const auto load = own.Post("/user/savedataget", p.token, SendUserSaveDataGet{p.userId, 1});
                std::string error;
                auto reply = DecodeRecord<RecvUserSaveData>(load.text, error);
                if (!reply) {
                    // Failures are counted here and checked after the join. A skipped round also
                    // leaves the account 10 coins and one item short.
                    ++failures;
                    continue;
                }
                reply->savedata.coin += 10;
                reply->savedata.itemlist.push_back("r" + std::to_string(round));
                const auto stored = own.Post("/user/savedataset", p.token,
                                             SendUserSaveData{p.userId, 1, EncodeRecord(reply->savedata)});
                if (stored.status != 200) ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    for (const Player& p : players) {
        const UserSaveData copy = Load(p.token, p.userId);
        // Ten rounds of 10 coins make 100, with the items r0 to r9. A lost store would make the
        // next round start from an older copy, and both totals would end too low.
        EXPECT_EQ(copy.coin, 10 * kRounds);
        EXPECT_EQ(copy.itemlist.size(), size_t(kRounds));
    }
}

TEST_P(GameServerTest, AFailingDatabaseGets500WithoutItsText) {
    const std::string token = client->Token("gus@example.com", "google");
    const std::string userId = Register(token, "gus@example.com.g");
    // A separate connection drops the table while the server runs. The sign-in and the account
    // still work, so the requests get as far as the save copy before they fail.
    vestiqora::server::OpenDatabase(database, 1)->Query("DROP TABLE save_copies", {});

    for (const std::string path : {"/user/savedataget", "/user/savedataset"}) {
        const auto reply = path == "/user/savedataget"
                               ? client->Post(path, token, SendUserSaveDataGet{userId, 1})
                               : client->Post(path, token, SendUserSaveData{userId, 1, R"({"coin":1})"});
        EXPECT_EQ(reply.status, 500) << path;
        // The client gets the same body as for any other refusal; the storage error is expected in
        // the log only.
        EXPECT_EQ(reply.text, R"({"status":"error","data":""})") << path;
    }
    const std::string log = server->StopAndLog();
    EXPECT_NE(log.find(R"("status":500,)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("reason":"storage: )"), std::string::npos) << log;
}

TEST_P(GameServerTest, DiscoveryHealthAndDevTokensNeedNoSignIn) {
    // A plain client, because /ipinfo answers in bare JSON, while WireClient expects Base64
    // replies.
    httplib::Client http("127.0.0.1", server->Port());
    const auto ip =
        http.Post("/ipinfo", EncodeWireBody(SendUserSaveDataGet{"placeholder", 1}), "application/json");
    ASSERT_TRUE(ip);
    // The body is compared as text, so field order and spacing count as well as the port.
    EXPECT_EQ(ip->body,
              R"({"status":"ok","ipinfo":"http://127.0.0.1:)" + std::to_string(server->Port()) + "\"}");
    const auto health = http.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // A token request without an e-mail is refused, and so is one for an unknown provider.
    EXPECT_EQ(http.Post("/dev/token", R"({"provider":"google"})", "application/json")->status, 400);
    EXPECT_EQ(
        http.Post("/dev/token", R"({"email":"x@y.z","provider":"myspace"})", "application/json")->status,
        400);
    EXPECT_EQ(http.Post("/ipinfo", "%%%", "application/json")->status, 400);
}

// BackendName supplies the suffix, so a test is listed once ending in /Sqlite and once in
// /Postgres.
INSTANTIATE_TEST_SUITE_P(Backends, GameServerTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace servertest
