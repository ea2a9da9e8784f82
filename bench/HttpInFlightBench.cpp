// What requests in flight cost the main thread: one frame of an empty host
// while N requests wait on a local server that holds them. The worker thread
// does the waiting; a frame only drains the main-thread queue, so the cost
// must stay far below 0.1 ms whatever N is.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "platform/http/CurlHttpClient.h"

namespace {

// Holds every "/hold" request until it is destroyed.
class HoldingServer {
public:
    HoldingServer() {
        server.new_task_queue = [] { return new httplib::ThreadPool(80); };
        server.Post("/hold", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            ++held;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
            response.set_content("done", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the loop runs would be lost and the join would hang.
        while (!server.is_running()) std::this_thread::yield();
    }
    ~HoldingServer() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/hold"; }
    void WaitHeld(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held >= count; });
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool released = false;
};

void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    const int inFlight = static_cast<int>(state.range(0));
    HoldingServer server;
    engine::ResourceStore store(std::filesystem::temp_directory_path());
    engine::SimulatedClock clock;
    engine::Host host(store, clock);
    {
        platform::CurlHttpClient http(
            [&host](std::function<void()> work) { host.MainThread().Post(std::move(work)); }, {});
        for (int i = 0; i < inFlight; ++i) {
            platform::HttpRequest request;
            request.url = server.Url();
            request.tag = i;
            http.Send(std::move(request), [](const platform::HttpResponse&) {});
            // One at a time: a burst of connects overflows the server's short accept queue.
            server.WaitHeld(i + 1);
        }
        for (auto _ : state) host.RunFrame();
        state.counters["in_flight"] = static_cast<double>(http.InFlight());
    }
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
