// An HTTP client whose server is the test: requests are recorded, and the
// test answers each one, whose completion then arrives through the poster
// as the real client's would (on the next drain of the main-thread queue).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace testsupport {

// Send appends to a list that no method here shortens, so a request's index is its send order and
// stays valid for Answer and Fail. Answer, Fail and Abort each build a response with Ended, which
// copies the request's tag, and hand it to End, which marks the entry answered and posts the
// completion. At and Abort both skip answered entries, so a request ends at most once.
class FakeHttpClient final : public platform::HttpClient {
public:
    struct Sent {
        platform::HttpRequestId id;
        platform::HttpRequest request;
        Completion completion;
        bool answered = false;

        std::string Header(std::string_view name) const {
            for (const auto& [key, value] : request.headers)
                if (key == name) return value;
            return {};
        }
    };

    explicit FakeHttpClient(platform::MainThreadPoster post) : post(std::move(post)) {}

    platform::HttpRequestId Send(platform::HttpRequest request, Completion onFinished) override {
        // Ids start at 1 but indexes at 0: the first request is sent[0] with id 1. Abort takes the
        // id, Answer and Fail the index.
        sent.push_back({nextId, std::move(request), std::move(onFinished)});
        return nextId++;
    }

    // An unknown or already answered id changes nothing. An aborted request still gets its
    // completion, with the state Aborted.
    void Abort(platform::HttpRequestId id) override {
        for (auto& request : sent)
            if (request.id == id && !request.answered)
                End(request, Ended(request, platform::HttpRequestState::Aborted));
    }

    std::size_t InFlight() const override {
        std::size_t count = 0;
        for (const auto& request : sent) count += !request.answered;
        return count;
    }

    // The server's answer to the index-th request sent.
    void Answer(std::size_t index, long statusCode, std::string body, std::string statusMessage = "OK") {
        auto& request = At(index);
        auto response = Ended(request, platform::HttpRequestState::Finished);
        response.statusCode = statusCode;
        response.statusMessage = std::move(statusMessage);
        response.body = std::move(body);
        End(request, std::move(response));
    }

    // The transport's failure of the index-th request.
    void Fail(std::size_t index, platform::HttpRequestState state, std::string message = {},
              std::string detail = {}) {
        auto& request = At(index);
        auto response = Ended(request, state);
        response.errorMessage = std::move(message);
        response.errorDetail = std::move(detail);
        End(request, std::move(response));
    }

    std::vector<Sent> sent;

private:
    Sent& At(std::size_t index) {
        if (index >= sent.size() || sent[index].answered) throw std::logic_error("no such request in flight");
        return sent[index];
    }
    static platform::HttpResponse Ended(const Sent& request, platform::HttpRequestState state) {
        platform::HttpResponse response;
        response.tag = request.request.tag;
        response.state = state;
        return response;
    }
    void End(Sent& request, platform::HttpResponse response) {
        // Set before the completion runs, so InFlight drops as soon as the test answers.
        request.answered = true;
        // The task owns copies and refers to nothing in sent, whose elements may move when a later
        // Send grows the vector.
        post([completion = request.completion, response = std::move(response)] {
            if (completion) completion(response);
        });
    }

    platform::MainThreadPoster post;
    platform::HttpRequestId nextId = 1;
};

}  // namespace testsupport
