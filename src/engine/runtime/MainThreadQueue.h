// The one way back from a worker thread: closures posted here run on the
// main thread at the start of the next frame, in the order posted.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(work));
    }

    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    void Drain() {
        std::vector<std::function<void()>> batch;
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
    std::vector<std::function<void()>> pending;
};

}  // namespace engine
