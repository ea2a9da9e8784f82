// Where a sign-in provider's answers land: each answer, from whatever thread
// the service used, is posted to the main-thread queue and handled there
// only while the inbox lives, only once, and only if no later sign-in
// (or a sign-out) has superseded the request it answers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/MainThreadQueue.h"

namespace vestiqora {

class ProviderInbox {
public:
    ProviderInbox(engine::MainThreadQueue& queue, std::string providerName);

    // A callback for a new request, callable once or more from any thread;
    // earlier requests are superseded. handler runs on the main thread.
    template <class T>
    std::function<void(T)> Expect(std::function<void(T)> handler) {
        const std::uint64_t request = ++*latest;
        auto answered = std::make_shared<bool>(false);
        return [queue = &queue, state = std::weak_ptr(latest), request, answered, name = providerName,
                handler = std::move(handler)](T answer) {
            queue->Post([state, request, answered, name, handler, answer = std::move(answer)]() mutable {
                const auto live = state.lock();
                if (!live) return;
                if (!Accept(*live, request, *answered, name)) return;
                *answered = true;
                handler(std::move(answer));
            });
        };
    }

    // Every request asked so far is superseded.
    void Forget() { ++*latest; }

private:
    // Main thread: logs why an answer is dropped.
    static bool Accept(std::uint64_t latest, std::uint64_t request, bool answered, const std::string& name);

    engine::MainThreadQueue& queue;
    std::string providerName;
    // Main thread only; worker threads hold it weakly and never read it.
    std::shared_ptr<std::uint64_t> latest = std::make_shared<std::uint64_t>(0);
};

}  // namespace vestiqora
