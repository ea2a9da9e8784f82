/*
 * Runs the server as a child process and ends it by signal: SIGTERM must let a request already
 * begun finish, and SIGKILL must not lose a write that was answered with 200. The first test uses
 * a raw socket because it has to pause halfway through a request. The second writes from several
 * threads, kills the server, starts another with the same arguments and compares what it loads
 * with the last answered value.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "codec/PacketRecords.h"
#include "codec/RecordJson.h"
#include "server/PostgresTemp.h"
#include "server/ServerFixture.h"
#include "server/ServerProcess.h"
#include "support/TempDir.h"

namespace servertest {
namespace {

using namespace vestiqora::codec;

// Returns a connected loopback socket that the caller must close, or -1 when connecting fails. The
// SIGTERM test takes that -1 as the sign that the server no longer listens.
int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One HTTP response read off the socket (headers and a Content-Length body).
std::string ReadResponse(int fd) {
    std::string response;
    // Reading byte by byte stops right behind the blank line, so a later response on the same
    // socket stays unread.
    char c;
    while (response.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) response += c;
    const size_t length = response.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". Without that header, as in a 100 Continue, the body
    // counts as empty and nothing more is awaited.
    size_t body = length == std::string::npos ? 0 : std::stoul(response.substr(length + 16));
    for (; body > 0 && ::recv(fd, &c, 1, 0) == 1; --body) response += c;
    return response;
}

// Registers a Google account, whose key is the e-mail plus ".g", returns its token and fills
// userId from a second call.
std::string Registered(WireClient& client, const std::string& email, std::string& userId) {
    const std::string token = client.Token(email, "google");
    client.Post("/user/regist", token, SendUerInfoRegist{email + ".g", 1});
    userId =
        WireClient::As<RecvUserInfoGet>(client.Post("/user/info", token, SendUserInfoGet{email + ".g", 1}))
            .data.userid;
    return token;
}

TEST(ServerProcess, SigtermAnswersTheRequestInFlightAndExitsZero) {
    testsupport::TempDir dir;
    ServerProcess server({"--listen", "127.0.0.1:0", "--dev-auth", "--data-dir", dir.Path().string()});
    ASSERT_GT(server.Port(), 0);
    WireClient client(server.Port());
    const std::string token = client.Token("frank@example.com", "google");
    const std::string body = EncodeWireBody(SendUserInfoGet{"frank@example.com.g", 1});

    // The server has read the request's head (it asked for the body) when
    // the signal comes; the body follows after.
    const int fd = ConnectTo(server.Port());
    ASSERT_GE(fd, 0);
    const std::string head =
        "POST /user/regist HTTP/1.1\r\nHost: t\r\nConnection: close\r\nExpect: 100-continue\r\n"
        "Authorization: Bearer " +
        token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    ASSERT_EQ(::send(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    EXPECT_EQ(ReadResponse(fd), "HTTP/1.1 100 Continue\r\n\r\n");
    server.Signal(SIGTERM);
    // New connections are refused once the server has seen the signal.
    int probe = 0;
    // The signal takes effect a little later, so some connections may still succeed; the attempt
    // limit keeps the loop from running forever.
    for (int attempt = 0; attempt < 100000 && (probe = ConnectTo(server.Port())) >= 0; ++attempt)
        ::close(probe);
    EXPECT_LT(probe, 0) << "the server kept listening after SIGTERM";

    ASSERT_EQ(::send(fd, body.data(), body.size(), 0), ssize_t(body.size()));
    const std::string response = ReadResponse(fd);
    ::close(fd);
    EXPECT_TRUE(response.starts_with("HTTP/1.1 200")) << response;
    EXPECT_NE(response.find(EncodeBase64(R"({"status":"ok","data":""})")), std::string::npos) << response;
    // Death by the signal itself would give 128 + 15 = 143, so 0 means the process exited on its
    // own terms.
    EXPECT_EQ(server.Wait(), 0);
}

class ServerKillTest : public testing::TestWithParam<Backend> {};

TEST_P(ServerKillTest, KillDuringWritesLosesNoAcknowledgedWrite) {
    testsupport::TempDir dir;
    std::string why;
    const auto db = DatabaseFor(GetParam(), dir.Path(), why);
    if (!db) GTEST_SKIP() << why;
    const std::vector<std::string> args = {"--listen",          "127.0.0.1:0", "--dev-auth", "--data-dir",
                                           dir.Path().string(), "--db",        *db};
    constexpr int kWriters = 6, kAcksBeforeKill = 150;
    std::vector<std::string> tokens(kWriters), ids(kWriters);
    // Each writer sets only its own slot: the coin value of its last write answered with 200.
    std::vector<std::atomic<int>> acked(kWriters);
    {
        ServerProcess server(args);
        ASSERT_GT(server.Port(), 0);
        WireClient setup(server.Port());
        for (int w = 0; w < kWriters; ++w) {
            tokens[w] = Registered(setup, "w" + std::to_string(w) + "@x.org", ids[w]);
            // This first copy makes sure that a writer without any acknowledgement at the kill
            // still has something to load.
            const auto first = setup.Post("/user/savedataset", tokens[w],
                                          SendUserSaveData{ids[w], 1, EncodeRecord(UserSaveData{})});
            ASSERT_EQ(first.status, 200);
        }

        std::atomic<int> total{0}, stopped{0};
        std::mutex mutex;
        std::condition_variable enough;
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&, w] {
                WireClient client(server.Port());
                // The next value is sent only after the previous one was answered, so at most one
                // write per account is open at the kill.
                for (int coin = 1;; ++coin) {
                    UserSaveData copy;
                    copy.coin = coin;
                    if (client
                            .Post("/user/savedataset", tokens[w],
                                  SendUserSaveData{ids[w], 1, EncodeRecord(copy)})
                            .status != 200) {
                        break;
                    }
                    acked[w] = coin;
                    if (++total == kAcksBeforeKill) {
                        // total changes outside the mutex. Taking it before notifying keeps the
                        // wake-up from falling between the waiter's check and its sleep.
                        std::lock_guard lock(mutex);
                        enough.notify_all();
                    }
                }
                std::lock_guard lock(mutex);
                ++stopped;
                enough.notify_all();
            });
        }
        {
            std::unique_lock lock(mutex);
            // A writer that stops early also ends the wait; otherwise failing writes would hang
            // the test.
            enough.wait(lock, [&] { return total >= kAcksBeforeKill || stopped > 0; });
        }
        EXPECT_EQ(stopped.load(), 0) << "a write failed before the kill";
        server.Signal(SIGKILL);
        EXPECT_EQ(server.Wait(), 128 + SIGKILL);
        // The writers loop until a request fails, so they can be joined only after the kill.
        for (auto& t : writers) t.join();
    }
    ServerProcess restarted(args);
    ASSERT_GT(restarted.Port(), 0);
    WireClient client(restarted.Port());
    for (int w = 0; w < kWriters; ++w) {
        const auto reply = WireClient::As<RecvUserSaveData>(
            client.Post("/user/savedataget", tokens[w], SendUserSaveDataGet{ids[w], 1}));
        ASSERT_EQ(reply.status, "ok") << "writer " << w;
        // The write in flight at the kill may or may not have landed.
        EXPECT_GE(reply.savedata.coin, acked[w].load()) << "writer " << w;
        // With 25 acknowledged, 25 or 26 may be stored; 24 would be a lost write.
        EXPECT_LE(reply.savedata.coin, acked[w].load() + 1) << "writer " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerKillTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace servertest
