/*
 * Runs HTTP requests on one worker thread around a libcurl multi handle. Send stores the
 * completion and puts the request in the worker's inbox; the worker starts it, drives it and posts
 * the response, and Deliver then finds the completion and calls it. Abort takes the same inbox.
 * The completions map has no lock, so Send, Abort and the posted deliveries must all run on one
 * thread; the worker only carries a weak pointer to it.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/http/CurlGlobal.h"
#include "platform/http/HttpUrl.h"

namespace platform {
namespace {

// "HTTP/1.1 404 Not Found" gives "Not Found"; HTTP/2 has no reason phrase.
std::string ReasonPhrase(std::string_view statusLine) {
    // Removes the line's CR LF, and the space some HTTP/2 status lines end with: "HTTP/2 200 "
    // becomes "HTTP/2 200", which has no second space and so gives an empty phrase.
    while (!statusLine.empty() && std::isspace(static_cast<unsigned char>(statusLine.back())))
        statusLine.remove_suffix(1);
    const auto code = statusLine.find(' ');
    if (code == std::string_view::npos) return {};
    const auto reason = statusLine.find(' ', code + 1);
    return reason == std::string_view::npos ? std::string() : std::string(statusLine.substr(reason + 1));
}

}  // namespace

// One request in flight. libcurl keeps raw pointers to this object, its body and its error buffer,
// so it stays at one heap address until its easy handle is cleaned up.
struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    std::int32_t tag = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string received;
    std::string statusLine;
    std::size_t maxBytes = 0;
    bool tooLong = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes first because it still refers to the header list.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so received never exceeds the limit: with a limit of 10 and 8
        // bytes held, 2 more are accepted and 3 end the transfer.
        if (transfer.received.size() + bytes > transfer.maxBytes) {
            transfer.tooLong = true;
            return 0;  // makes libcurl end the transfer with a write error
        }
        transfer.received.append(data, bytes);
        return bytes;
    }

    // Keeps the last status line: an interim "100 Continue" comes first.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) transfer.statusLine = line;
        return size * count;
    }
};

// Everything the worker thread touches. Requests and aborts arrive through
// the mutex-guarded inbox; the multi handle and the transfers are the
// worker's alone.
struct CurlHttpClient::Worker {
    struct Job {
        HttpRequestId id;
        HttpRequest request;
    };

    MainThreadPoster post;
    // Weak, so an answer still queued doesn't keep the completions alive once the client is gone.
    std::weak_ptr<Completions> owner;
    Options options;
    CURLM* multi = nullptr;

    std::mutex mutex;
    std::vector<Job> incoming;
    std::vector<HttpRequestId> aborts;
    bool stopping = false;

    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;

    void Run() {
        for (;;) {
            std::vector<Job> jobs;
            std::vector<HttpRequestId> stops;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Swapping empties the inbox in a moment, so Send and Abort are never held up by
                // network work.
                jobs.swap(incoming);
                stops.swap(aborts);
            }
            // Starts come before stops, so a request sent and aborted within one round is found by
            // Stop and reported as aborted.
            for (auto& job : jobs) Start(job);
            for (auto id : stops) Stop(id);
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            // Done removes the handle, after which the message is no longer valid; its two values
            // are passed as arguments, so they are read before that.
            while (CURLMsg* message = curl_multi_info_read(multi, &queued))
                if (message->msg == CURLMSG_DONE) Done(message->easy_handle, message->data.result);
            // Sleeps until there is network activity, a wake-up or one second has passed. A
            // curl_multi_wakeup made before this call still ends it at once, so a request arriving
            // during the work above isn't left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: what is still in flight is dropped without a completion.
        for (auto& [id, transfer] : transfers) curl_multi_remove_handle(multi, transfer->easy);
        // Frees the easy handles, which had to leave the multi handle first.
        transfers.clear();
    }

    void Start(Job& job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = job.id;
        transfer->tag = job.request.tag;
        // libcurl doesn't copy POST data given by CURLOPT_POSTFIELDS, so the transfer has to own
        // it to the end.
        transfer->body = std::move(job.request.body);
        transfer->maxBytes = options.maxResponseBytes;
        transfer->easy = curl_easy_init();
        if (!transfer->easy) return Post(job.id, Failure(*transfer, "Cannot create a transfer", ""));
        CURL* easy = transfer->easy;
        const auto& request = job.request;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Lets Done get from the easy handle back to its transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        // A request's own timeout counts only when above zero; otherwise the client's option
        // applies.
        const auto connect =
            request.connectTimeout.count() > 0 ? request.connectTimeout : options.connectTimeout;
        const auto total = request.timeout.count() > 0 ? request.timeout : options.requestTimeout;
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->body.size()));
        } else if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        for (const auto& [name, value] : request.headers)
            transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
        // Without this libcurl waits for "100 Continue" before sending a larger body.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            return Post(job.id, Failure(*transfer, "Cannot start the transfer", ""));
        // Stored only once the multi handle has accepted it. On the earlier returns the unique_ptr
        // frees the handle and the headers.
        transfers.emplace(job.id, std::move(transfer));
    }

    void Stop(HttpRequestId id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;  // already ended; its completion is on the way
        // Must come before the erase below, which cleans up the easy handle.
        curl_multi_remove_handle(multi, it->second->easy);
        HttpResponse response;
        response.tag = it->second->tag;
        response.state = HttpRequestState::Aborted;
        transfers.erase(it);
        Post(id, std::move(response));
    }

    void Done(CURL* easy, CURLcode result) {
        Transfer* found = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &found);
        auto it = transfers.find(found->id);
        curl_multi_remove_handle(multi, easy);
        Transfer& transfer = *it->second;
        HttpResponse response;
        response.tag = transfer.tag;
        if (result == CURLE_OK) {
            response.state = HttpRequestState::Finished;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
            response.statusMessage = ReasonPhrase(transfer.statusLine);
            response.body = std::move(transfer.received);
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            // A connect time of 0 is taken to mean that no connection was made before the time ran
            // out, which tells the two timeouts apart.
            curl_off_t connected = 0;
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
            response.state =
                connected == 0 ? HttpRequestState::ConnectionTimedOut : HttpRequestState::TimedOut;
        } else if (transfer.tooLong) {
            response = Failure(transfer, "The response is longer than the client accepts", "");
        } else {
            response = Failure(transfer, curl_easy_strerror(result), transfer.errorBuffer);
        }
        // Copied because the erase destroys the transfer.
        const auto id = transfer.id;
        transfers.erase(it);
        Post(id, std::move(response));
    }

    static HttpResponse Failure(const Transfer& transfer, std::string message, std::string detail) {
        HttpResponse response;
        response.tag = transfer.tag;
        response.state = HttpRequestState::Error;
        response.errorMessage = std::move(message);
        response.errorDetail = std::move(detail);
        return response;
    }

    // Passes the response to the poster, so the completion is looked up and called where the
    // poster runs its tasks, not on the worker.
    void Post(HttpRequestId id, HttpResponse response) {
        post([owner = owner, id, response = std::move(response)]() mutable {
            CurlHttpClient::Deliver(owner, id, std::move(response));
        });
    }
};

CurlHttpClient::CurlHttpClient(MainThreadPoster post, Options options)
    : post(std::move(post)), options(options) {
    // Comes before the thread starts and before the first libcurl handle is made.
    CurlGlobalInit();
    worker = std::make_unique<Worker>();
    worker->post = this->post;
    worker->owner = completions;
    worker->options = options;
    worker->multi = curl_multi_init();
    // Started last, when the worker's fields are filled in; Run reads them without a lock.
    thread = std::thread([w = worker.get()] { w->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(worker->mutex);
        worker->stopping = true;
    }
    // Without it the worker could sleep in its poll for up to a second before seeing stopping.
    curl_multi_wakeup(worker->multi);
    thread.join();
    // Only after the join: until then the worker uses the multi handle, and it takes out the
    // remaining transfers on its way out.
    curl_multi_cleanup(worker->multi);
}

HttpRequestId CurlHttpClient::Send(HttpRequest request, Completion onFinished) {
    const HttpRequestId id = nextId++;
    // Stored before anything can fail or be queued, so a rejected request is answered through its
    // completion as well, and the caller still gets an id.
    completions->emplace(id, std::move(onFinished));
    const auto url = ParseHttpUrl(request.url);
    if (!url) {
        Fail(id, request.tag, "Not an http or https address: " + request.url);
        return id;
    }
    // Unencrypted requests are refused before they reach the worker, so nothing is sent for them.
    if (url->scheme == "http" && !IsLoopbackHost(url->host)) {
        Fail(id, request.tag, "Plain http is only sent to this machine; use https for " + url->host);
        return id;
    }
    {
        std::lock_guard lock(worker->mutex);
        worker->incoming.push_back({id, std::move(request)});
    }
    curl_multi_wakeup(worker->multi);
    return id;
}

void CurlHttpClient::Abort(HttpRequestId id) {
    // Unknown ids and requests already answered are ignored.
    if (!completions->contains(id)) return;
    {
        std::lock_guard lock(worker->mutex);
        worker->aborts.push_back(id);
    }
    curl_multi_wakeup(worker->multi);
}

void CurlHttpClient::Deliver(const std::weak_ptr<Completions>& owner, HttpRequestId id,
                             HttpResponse response) {
    // Holding the map for the whole call keeps it alive even if the completion destroys the
    // client.
    auto completions = owner.lock();
    if (!completions) return;  // the client is gone
    auto it = completions->find(id);
    if (it == completions->end()) return;
    // Moved out and erased before the call, so the completion may itself use Send or Abort, which
    // touch the same map, and an id is answered at most once.
    auto completion = std::move(it->second);
    completions->erase(it);
    if (completion) completion(response);
}

void CurlHttpClient::Fail(HttpRequestId id, std::int32_t tag, std::string message) {
    HttpResponse response;
    response.tag = tag;
    response.state = HttpRequestState::Error;
    response.errorMessage = std::move(message);
    // Takes the same posted route as the worker's answers, so callers have one way of receiving
    // results.
    post([owner = std::weak_ptr(completions), id, response = std::move(response)]() mutable {
        Deliver(owner, id, std::move(response));
    });
}

}  // namespace platform
