// Our side of bench/gif_bench.sh: the raw frames of GifBenchFrames go
// through the desktop GIF encoder as a capture hands them over, and the
// file is copied into a gallery folder as the app does. With --pace the
// frames arrive one every SECONDS (as the camera takes them), so what is
// left after the last one is the wait a user sees. Prints one line:
//   wall_s=... after_last_s=... cpu_s=... maxrss_kb=... bytes=... path=...
//   GifBenchEncode FRAMES.rgb WIDTH HEIGHT GALLERY_DIR [--pace SECONDS]
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/gallery/DesktopGalleryWriter.h"
#include "platform/gif/DesktopGifEncoder.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The main thread's queue: the encoder posts, main() runs.
class MainQueue {
public:
    void Post(std::function<void()> task) {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }
    // Runs what is posted until done() or the deadline.
    void RunUntil(const std::function<bool()>& done, Clock::time_point deadline = Clock::time_point::max()) {
        while (!done()) {
            std::unique_lock lock(mutex);
            if (!wake.wait_until(lock, deadline, [&] { return !tasks.empty(); })) return;
            auto task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
        }
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
};

double CpuSeconds(const rusage& usage) {
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && !(argc == 7 && std::string(argv[5]) == "--pace")) {
        std::cerr << "usage: GifBenchEncode FRAMES.rgb WIDTH HEIGHT GALLERY_DIR [--pace SECONDS]\n";
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const double pace = argc == 7 ? std::atof(argv[6]) : 0.0;
    const std::size_t frameBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    std::ifstream frames(argv[1], std::ios::binary);
    if (!frames || frameBytes == 0) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }

    testsupport::TempDir work;
    MainQueue queue;
    platform::DesktopGalleryWriter gallery(argv[4]);
    platform::DesktopGifEncoder encoder(work.Path(),
                                        [&](std::function<void()> task) { queue.Post(std::move(task)); });

    std::optional<std::string> saved;
    bool ended = false;
    platform::GifEncoder::Callbacks callbacks;
    callbacks.onSaved = [&](int, const std::string& path) {
        saved = gallery.CopyMedia(path, "Vestiqora", "GIF_bench", ".gif", true);
        ended = true;
    };
    callbacks.onFailed = [&](int, const std::string& problem) {
        std::cerr << "the GIF could not be made: " << problem << "\n";
        ended = true;
    };

    const auto start = Clock::now();
    const int job = encoder.Begin({width, height, 0.1f, 0, 100}, callbacks);
    int count = 0;
    auto lastFrame = start;
    for (;; ++count) {
        platform::RgbPixels frame{width, height, std::vector<std::uint8_t>(frameBytes)};
        if (!frames.read(reinterpret_cast<char*>(frame.rgb.data()), static_cast<std::streamsize>(frameBytes)))
            break;
        if (pace > 0)
            queue.RunUntil([] { return false; }, start + std::chrono::duration_cast<Clock::duration>(
                                                             std::chrono::duration<double>(pace * count)));
        encoder.AddFrame(job, std::move(frame));
        lastFrame = Clock::now();
    }
    encoder.Finish(job);
    queue.RunUntil([&] { return ended; });
    const auto end = Clock::now();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (!saved) return 1;
    std::cout << "frames=" << count << " wall_s=" << Between(start, end)
              << " after_last_s=" << Between(lastFrame, end) << " cpu_s=" << CpuSeconds(usage)
              << " maxrss_kb=" << usage.ru_maxrss << " bytes=" << std::filesystem::file_size(*saved)
              << " path=" << *saved << "\n";
    return 0;
}
