/*
 * Runs the curl HTTP client against loopback ports and checks how a request ends: with a reply, an
 * error status, a refused connection, a timeout, an oversized reply, an abort or the end of the
 * client. The client is given the poster of an inbox, and a test runs that inbox before it looks
 * at the responses. The server's handlers run on other threads, so what they share with the test
 * is guarded by a mutex. A request to "/hold" stays open until Release, which lets a test act
 * while the request is known to be in flight. The last test checks address parsing and loopback
 * hosts without a connection.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <optional>
#include <thread>

#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpUrl.h"
#include "support/MainThreadInbox.h"

namespace {

using namespace std::chrono_literals;
using platform::CurlHttpClient;
using platform::HttpRequest;
using platform::HttpRequestState;
using platform::HttpResponse;

// A server on a free loopback port. "/hold" answers only once the test lets
// it go, which is how a test keeps a request in flight as long as it needs.
class LocalServer {
public:
    LocalServer() {
        server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // The inner block lets go of the mutex before the reply is built; only the two
                // header fields need it.
                std::lock_guard lock(mutex);
                lastAuthorization = request.get_header_value("Authorization");
                lastContentType = request.get_header_value("Content-Type");
            }
            response.set_content("echo:" + request.body, "text/plain");
        });
        server.Post("/hold", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            // Counted before the wait, so WaitHeld sees handlers that are still blocked. The count
            // never goes down, even when the client has given up on the request.
            ++held;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
            response.set_content("late", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            // Four times the 1024 bytes that the failure test allows for a reply.
            response.set_content(std::string(4096, 'x'), "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        // Bound sockets already listen: connections wait until the loop accepts them.
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the loop runs would be lost and the join would hang.
        while (!server.is_running()) std::this_thread::yield();
    }
    ~LocalServer() {
        // Must come before stop and join: a handler still waiting in "/hold" would keep the
        // server's loop from ending, and the join would hang.
        Release();
        server.stop();
        thread.join();
    }

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }
    // Waits until the server is inside count "/hold" handlers.
    bool WaitHeld(int count) {
        std::unique_lock lock(mutex);
        // The limit turns a request that never arrives into a failed assertion instead of a test
        // that hangs.
        return changed.wait_for(lock, 20s, [&] { return held >= count; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        // Stays true, so a later "/hold" answers at once, and the destructor may call Release
        // again after a test has.
        released = true;
        changed.notify_all();
    }
    // The value from the latest "/echo" request, or empty if that request had no such header.
    std::string Authorization() {
        std::lock_guard lock(mutex);
        return lastAuthorization;
    }
    std::string ContentType() {
        std::lock_guard lock(mutex);
        return lastContentType;
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool released = false;
    std::string lastAuthorization;
    std::string lastContentType;
};

// A loopback port whose accept queue is full: the handshake of a further
// connection is never answered, as with a host that drops packets.
class UnansweredPort {
public:
    UnansweredPort() {
        // Nothing ever accepts on this socket, so connections that complete their handshake stay
        // in its queue and keep it full.
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0, which makes the system choose a free one.
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 0);
        socklen_t length = sizeof address;
        // Writes the chosen port back into address, which the fillers below then connect to.
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        for (int& filler : fillers) {
            // Non-blocking, because connect on a full queue would otherwise hold up the
            // constructor itself.
            filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~UnansweredPort() {
        for (int filler : fillers) close(filler);
        close(listener);
    }
    int port = 0;

private:
    int listener = -1;
    int fillers[3] = {-1, -1, -1};
};

// A loopback port nobody listens on.
int ClosedPort() {
    // The socket is bound to get a free port number but never listens. Once it is closed, a
    // connection to that port is refused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Fills in only the address, tag and body. The method keeps its default, which reaches the
// server's POST handlers; the "/big" case sets GET itself.
HttpRequest Post(std::string url, int tag, std::string body = "body") {
    HttpRequest request;
    request.url = std::move(url);
    request.tag = tag;
    request.body = std::move(body);
    return request;
}

struct Completions {
    std::vector<HttpResponse> received;
    platform::HttpClient::Completion Add() {
        // The completion keeps a pointer to this object, so the object must stay where it is for
        // as long as a completion can still run.
        return [this](const HttpResponse& response) { received.push_back(response); };
    }
};

TEST(CurlHttpClient, FinishedRequestsCarryTheirTagStatusAndBodyEachOnce) {
    LocalServer server;
    testsupport::MainThreadInbox main;
    CurlHttpClient client(main.Poster(), {});
    Completions done;
    auto request = Post(server.Url("/echo"), 1, "aGVsbG8=");
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer token-1"}};
    client.Send(std::move(request), done.Add());
    client.Send(Post(server.Url("/missing"), 9), done.Add());
    // The inbox has not run yet, so both requests must still count, even if a reply is already in.
    EXPECT_EQ(client.InFlight(), 2u);
    ASSERT_TRUE(main.RunUntil([&] { return done.received.size() == 2; }));
    EXPECT_EQ(client.InFlight(), 0u);

    // The two requests may finish in either order. Sorting by tag puts "/echo" (1) at index 0 and
    // "/missing" (9) at index 1.
    std::sort(done.received.begin(), done.received.end(),
              [](const auto& a, const auto& b) { return a.tag < b.tag; });
    EXPECT_EQ(done.received[0].state, HttpRequestState::Finished);
    EXPECT_EQ(done.received[0].statusCode, 200);
    EXPECT_EQ(done.received[0].statusMessage, "OK");
    EXPECT_EQ(done.received[0].body, "echo:aGVsbG8=");
    EXPECT_TRUE(done.received[0].IsSuccess());
    EXPECT_EQ(server.Authorization(), "Bearer token-1");
    EXPECT_EQ(server.ContentType(), "application/json");
    // An error status is still a finished request: the routine decides what it means.
    EXPECT_EQ(done.received[1].state, HttpRequestState::Finished);
    EXPECT_EQ(done.received[1].statusCode, 404);
    EXPECT_EQ(done.received[1].statusMessage, "Not Found");
    EXPECT_FALSE(done.received[1].IsSuccess());

    // A second completion for either request would come out here and raise the count to 3.
    main.RunPending();
    EXPECT_EQ(done.received.size(), 2u) << "one completion per request";
}

TEST(CurlHttpClient, FailuresEndInTheirOwnState) {
    LocalServer server;
    UnansweredPort unanswered;
    testsupport::MainThreadInbox main;
    CurlHttpClient::Options options;
    options.maxResponseBytes = 1024;
    CurlHttpClient client(main.Poster(), options);

    struct Case {
        const char* what;
        HttpRequest request;
        HttpRequestState state;
        const char* message;  // part of errorMessage, for Error
    };
    auto connectTimeout = Post("http://127.0.0.1:" + std::to_string(unanswered.port) + "/x", 3);
    // Only the connect limit is shortened, so this request has to end in ConnectionTimedOut and
    // not in TimedOut.
    connectTimeout.connectTimeout = 200ms;
    // The server accepts this connection and then holds the reply, so the limit on the whole
    // request is the one that runs out.
    auto processingTimeout = Post(server.Url("/hold"), 4);
    processingTimeout.timeout = 300ms;
    auto big = Post(server.Url("/big"), 5);
    big.method = "GET";
    Case cases[] = {
        {"nothing listens", Post("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", 1),
         HttpRequestState::Error, "Couldn't connect"},
        {"not an address", Post("ftp://127.0.0.1/x", 2), HttpRequestState::Error, "Not an http or https"},
        {"plain http off this machine", Post("http://example.com/user/info", 6), HttpRequestState::Error,
         "use https"},
        {"handshake never answered", connectTimeout, HttpRequestState::ConnectionTimedOut, ""},
        {"reply never comes", processingTimeout, HttpRequestState::TimedOut, ""},
        {"reply too long", big, HttpRequestState::Error, "longer than the client accepts"},
    };
    // Keyed by tag, so the tags of the cases must differ: with a repeated tag the map would never
    // reach six entries and RunUntil would fail.
    std::map<int, HttpResponse> byTag;
    for (auto& c : cases)
        client.Send(c.request, [&byTag](const HttpResponse& response) { byTag[response.tag] = response; });
    ASSERT_TRUE(main.RunUntil([&] { return byTag.size() == std::size(cases); }));
    for (const auto& c : cases) {
        const auto& response = byTag.at(c.request.tag);
        EXPECT_EQ(response.state, c.state) << c.what << ": " << response.errorMessage;
        // The timeouts have an empty message, which find locates at position 0, so this check
        // passes for them whatever the text.
        EXPECT_NE(response.errorMessage.find(c.message), std::string::npos)
            << c.what << ": " << response.errorMessage;
        // Holds for the oversized reply too: the server did answer it with a status, but a failed
        // request does not report one.
        EXPECT_EQ(response.statusCode, 0) << c.what;
        EXPECT_FALSE(response.IsSuccess()) << c.what;
    }
}

TEST(CurlHttpClient, AnAbortedRequestCompletesOnceAsAborted) {
    LocalServer server;
    testsupport::MainThreadInbox main;
    CurlHttpClient client(main.Poster(), {});
    Completions done;
    const auto id = client.Send(Post(server.Url("/hold"), 7), done.Add());
    // The handler is running by now, so the abort meets a request that the server has already
    // received.
    ASSERT_TRUE(server.WaitHeld(1));
    client.Abort(id);
    ASSERT_TRUE(main.RunUntil([&] { return !done.received.empty(); }));
    EXPECT_EQ(done.received[0].state, HttpRequestState::Aborted);
    EXPECT_EQ(done.received[0].tag, 7);
    client.Abort(id);  // no longer in flight: nothing happens
    // Lets the handler finish its late reply, which must not lead to a second completion.
    server.Release();
    main.RunPending();
    EXPECT_EQ(done.received.size(), 1u);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(CurlHttpClient, DestroyingTheClientDropsTheCompletionsOfRequestsInFlight) {
    LocalServer server;
    testsupport::MainThreadInbox main;
    // Outlives the client, so that it can be checked after the client's end and a stray completion
    // would still have a valid place to write.
    Completions done;
    {
        CurlHttpClient client(main.Poster(), {});
        client.Send(Post(server.Url("/hold"), 1), done.Add());
        client.Send(Post(server.Url("/hold"), 2), done.Add());
        client.Send(Post(server.Url("/echo"), 3), done.Add());
        // Only the two held requests are certain to be open. The "/echo" one may have finished
        // already, but as the inbox has not run, its completion must be dropped as well.
        ASSERT_TRUE(server.WaitHeld(2));
        // Returns while the server still holds both requests.
    }
    server.Release();
    main.RunPending();
    EXPECT_TRUE(done.received.empty()) << "no completion runs once the client is gone";
}

TEST(HttpUrl, OnlyAbsoluteHttpAddressesParseAndLoopbackIsRecognised) {
    // The second value is the expected host, and nullopt means that the text must be refused. The
    // scheme may be in any case, while the host keeps its case and, for IPv6, its brackets.
    const std::pair<const char*, std::optional<std::string>> urls[] = {
        {"http://127.0.0.1:7070", "127.0.0.1"},
        {"HTTPS://Example.org/base", "Example.org"},
        {"http://[::1]:7070/x", "[::1]"},
        {"ftp://example.org/", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"127.0.0.1:7070", std::nullopt},
        {"", std::nullopt},
        {"http://exa mple.org", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const auto& [text, host] : urls) {
        const auto url = platform::ParseHttpUrl(text);
        // Stops the test on a mismatch, so below a parsed url always has an expected host to
        // compare with.
        ASSERT_EQ(url.has_value(), host.has_value()) << text;
        if (url) {
            EXPECT_EQ(url->host, *host) << text;
        }
    }
    // Any address that starts with 127 counts, not just the usual one, and case does not matter.
    for (const char* host : {"localhost", "127.0.0.1", "127.9.8.7", "[::1]", "LOCALHOST"})
        EXPECT_TRUE(platform::IsLoopbackHost(host)) << host;
    // Near misses: the block right after 127, a private network, a name that merely begins with
    // localhost, and the IPv6 neighbour of the loopback address.
    for (const char* host : {"example.org", "128.0.0.1", "10.0.0.1", "localhost.example.org", "[::2]"})
        EXPECT_FALSE(platform::IsLoopbackHost(host)) << host;
}

}  // namespace
