// The desktop GIF encoder: frames are quantised on a pool of worker threads
// as they arrive (so most of the work is done while the capture still
// runs), and one writer thread a job feeds them in order to giflib's LZW
// coder. Every report is posted to the main thread. Files go to a folder of
// the encoder's own, emptied of earlier runs' files at start.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gif/GifEncoder.h"
#include "platform/gif/WorkerPool.h"

namespace platform {

class DesktopGifEncoder final : public GifEncoder {
public:
    using Post = std::function<void(std::function<void()>)>;

    // threads 0: one less than the cores the process may use (at least one).
    DesktopGifEncoder(std::filesystem::path folder, Post post, unsigned threads = 0);
    ~DesktopGifEncoder() override;

    int Begin(const Settings& settings, Callbacks callbacks) override;
    void AddFrame(int id, RgbPixels frame) override;
    void Finish(int id) override;
    void Cancel(int id) override;

    // Blocks until every finished or cancelled job has posted its last report.
    void WaitIdle();

    struct Job;

private:
    std::shared_ptr<Job> Find(int id);
    void RemoveDone();

    std::filesystem::path folder;
    Post post;
    std::mutex mutex;
    std::map<int, std::shared_ptr<Job>> jobs;
    std::vector<std::filesystem::path> earlierFiles;
    int nextId = 1;
    WorkerPool pool;  // last: joined before the jobs go
};

}  // namespace platform
