// Stands in for the main thread in tests below the engine: closures posted
// from any thread wait here until the test runs them on its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/http/HttpClient.h"

namespace testsupport {

class MainThreadInbox {
public:
    platform::MainThreadPoster Poster() {
        return [this](std::function<void()> work) {
            {
                std::lock_guard lock(mutex);
                pending.push_back(std::move(work));
            }
            arrived.notify_all();
        };
    }

    // Runs posted closures on the calling thread until done() holds; false
    // when it still does not after the limit (a hung transport, not a timing).
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex);
                if (!arrived.wait_until(lock, deadline, [this] { return !pending.empty(); })) return false;
                work = std::move(pending.front());
                pending.pop_front();
            }
            work();
        }
        return true;
    }

    // Runs what is waiting now, without waiting for more.
    void RunPending() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(pending);
        }
        for (auto& work : batch) work();
    }

    bool Empty() const {
        std::lock_guard lock(mutex);
        return pending.empty();
    }

private:
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> pending;
};

}  // namespace testsupport
