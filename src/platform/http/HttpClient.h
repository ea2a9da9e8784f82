// The platform's HTTP client: tagged requests sent in the background, each
// ending in exactly one completion that runs on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// How a request ended. Only Finished carries a status code and a body.
enum class HttpRequestState { Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

std::string_view HttpRequestStateName(HttpRequestState state);

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Handed back with the completion so that one routine can serve many kinds of request.
    std::int32_t tag = 0;
    // Zero keeps the client's default.
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds timeout{0};
};

struct HttpResponse {
    std::int32_t tag = 0;
    HttpRequestState state = HttpRequestState::Error;
    long statusCode = 0;
    std::string statusMessage;
    std::string body;
    // For Error: what went wrong, and the transport's own detail when it has one.
    std::string errorMessage;
    std::string errorDetail;

    // Finished with 200-299 or 304.
    bool IsSuccess() const {
        return state == HttpRequestState::Finished &&
               ((statusCode >= 200 && statusCode <= 299) || statusCode == 304);
    }
};

// Hands a closure to the main thread; the only way a background thread
// reaches the code that asked for the work.
using MainThreadPoster = std::function<void(std::function<void()>)>;

using HttpRequestId = std::uint64_t;

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Returns at once; onFinished runs later on the main thread, exactly once,
    // unless the client is destroyed first (then it never runs).
    virtual HttpRequestId Send(HttpRequest request, Completion onFinished) = 0;
    // Stops a request still in flight; its completion comes with Aborted.
    // A request that already ended keeps the completion it has.
    virtual void Abort(HttpRequestId id) = 0;
    // Requests whose completion has not run yet.
    virtual std::size_t InFlight() const = 0;
};

}  // namespace platform
