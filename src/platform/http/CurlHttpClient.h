// The desktop HTTP client: libcurl's multi interface driven by one worker
// thread. Completions travel back through the poster given at construction;
// the callbacks themselves never leave the main thread.
//
// Destroying the client aborts every request still in flight and drops its
// completion, together with completions posted but not run yet: nothing the
// client was given runs after its destructor returned.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/http/HttpClient.h"

namespace platform {

class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds requestTimeout{30000};
        // A reply longer than this ends in Error rather than in memory exhaustion.
        std::size_t maxResponseBytes = 16u << 20;
    };

    CurlHttpClient(MainThreadPoster post, Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Plain http is sent only to a loopback host; elsewhere only https, whose
    // certificate libcurl verifies. Anything else completes with Error.
    HttpRequestId Send(HttpRequest request, Completion onFinished) override;
    void Abort(HttpRequestId id) override;
    std::size_t InFlight() const override { return completions->size(); }

private:
    struct Transfer;
    struct Worker;
    using Completions = std::unordered_map<HttpRequestId, Completion>;

    // Runs on the main thread: the one completion of the request, if it is still owed.
    static void Deliver(const std::weak_ptr<Completions>& owner, HttpRequestId id, HttpResponse response);
    void Fail(HttpRequestId id, std::int32_t tag, std::string message);

    MainThreadPoster post;
    Options options;
    // Main thread only; the worker holds a weak reference it never dereferences.
    std::shared_ptr<Completions> completions = std::make_shared<Completions>();
    HttpRequestId nextId = 1;
    std::unique_ptr<Worker> worker;
    std::thread thread;
};

}  // namespace platform
