/*
 * Turns frames into a GIF file in three stages: AddFrame reserves a numbered slot and queues the
 * quantising, pool threads fill the slots in whatever order they finish, and the job's writer
 * thread empties them in number order into a .part file. Finish tells the writer how many frames
 * to expect; Cancel makes it stop and delete its work. A complete file is renamed to .gif before
 * onSaved is posted. Jobs are shared by the map, the threads and the posted reports, so whichever
 * lets go last frees them.
 */
#include "platform/gif/DesktopGifEncoder.h"

#include <gif_lib.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <optional>
#include <thread>

#include "platform/gif/ColorQuantizer.h"
#include "platform/log/PlatformLog.h"

namespace platform {

namespace fs = std::filesystem;

// The mutex guards frames, added, written and finished. The two atomics can be read without it,
// but cancelled is still set under it so that a writer about to sleep cannot miss the wake-up.
struct DesktopGifEncoder::Job {
    int id = 0;
    Settings settings;
    Callbacks callbacks;  // used on the main thread only
    fs::path part, file;
    std::atomic<bool> cancelled{false};
    // Set as the writer's last act, after its final report is posted; RemoveDone and WaitIdle rely
    // on that order.
    std::atomic<bool> done{false};

    std::mutex mutex;
    std::condition_variable ready;
    // An empty slot is either not quantised yet or already written. Slots are never removed, so
    // the size equals added and indices stay stable.
    std::deque<std::optional<QuantizedFrame>> frames;  // by index; emptied once written
    int added = 0;
    int written = 0;
    bool finished = false;
    std::thread writer;
};

namespace {

using Job = DesktopGifEncoder::Job;

// The frame scaled (nearest pixel) to fit the size, centred on black.
RgbPixels Fit(const RgbPixels& frame, int width, int height) {
    RgbPixels out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 0)};
    if (!frame.Valid()) return out;
    // The smaller ratio makes both sides fit: 200x100 into 100x100 gives scale 0.5, a 100x50
    // picture and 25 black rows above and below.
    const double scale =
        std::min(static_cast<double>(width) / frame.width, static_cast<double>(height) / frame.height);
    // A very thin frame could scale to zero pixels; at least one is kept.
    const int w = std::max(1, static_cast<int>(frame.width * scale));
    const int h = std::max(1, static_cast<int>(frame.height * scale));
    const int left = (width - w) / 2, top = (height - h) / 2;
    for (int y = 0; y < h; ++y) {
        // Samples at the pixel's centre: at scale 0.5, row 0 reads source row 1 and row 49 reads
        // row 99. The min stops rounding from going past the last row.
        const int sy = std::min(frame.height - 1, static_cast<int>((y + 0.5) / scale));
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(frame.width - 1, static_cast<int>((x + 0.5) / scale));
            const auto* from = &frame.rgb[(static_cast<std::size_t>(sy) * frame.width + sx) * 3];
            auto* to = &out.rgb[(static_cast<std::size_t>(top + y) * width + left + x) * 3];
            std::copy(from, from + 3, to);
        }
    }
    return out;
}

// GifErrorString returns null for a code it doesn't know.
std::string GifProblem(int error) {
    const char* text = GifErrorString(error);
    return text ? text : "GIF error " + std::to_string(error);
}

bool PutLoop(GifFileType* gif, int loop) {
    static const char kNetscape[] = "NETSCAPE2.0";
    // Sub-block 1 with the loop count's low 16 bits, low byte first: 300 is stored as 44, 1.
    const unsigned char count[3] = {1, static_cast<unsigned char>(loop & 0xFF),
                                    static_cast<unsigned char>((loop >> 8) & 0xFF)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, kNetscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, count) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Each frame carries its own colour table, since the screen descriptor is written without a global
// one. The control extension holding the delay has to precede the image it applies to.
bool PutFrame(GifFileType* gif, QuantizedFrame& frame, int delayCentiseconds) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) return false;
    // A colour table's size is a power of two; unused entries stay black.
    int tableSize = 2;
    while (tableSize < frame.colorCount) tableSize *= 2;
    // Five colours get a table of eight. GifMakeMapObject returns null for a size that isn't a
    // power of two.
    std::vector<GifColorType> colours(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
    for (int i = 0; i < frame.colorCount; ++i)
        colours[static_cast<std::size_t>(i)] = {frame.palette[static_cast<std::size_t>(i) * 3],
                                                frame.palette[static_cast<std::size_t>(i) * 3 + 1],
                                                frame.palette[static_cast<std::size_t>(i) * 3 + 2]};
    ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
    if (!map) return false;
    const bool ok = EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, map) == GIF_OK &&
                    EGifPutLine(gif, frame.indices.data(), frame.width * frame.height) == GIF_OK;
    GifFreeMapObject(map);
    return ok;
}

// cancelled is tested when the posted call runs, not when it is posted, so a Cancel also silences
// reports already waiting in the queue.
void Report(const DesktopGifEncoder::Post& post, const std::shared_ptr<Job>& job,
            std::function<void(Job&)> what) {
    post([job, what = std::move(what)] {
        if (!job->cancelled) what(*job);
    });
}

void Fail(const DesktopGifEncoder::Post& post, const std::shared_ptr<Job>& job, std::string problem) {
    LogError("GIF encoder: " + job->file.string() + ": " + problem);
    Report(post, job, [problem](Job& j) {
        if (j.callbacks.onFailed) j.callbacks.onFailed(j.id, problem);
    });
}

void Write(const DesktopGifEncoder::Post& post, const std::shared_ptr<Job>& job) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(job->part.c_str(), false, &error);
    if (!gif) {
        Fail(post, job, GifProblem(error));
        job->done = true;
        return;
    }
    // Selects GIF89a, the version that has the loop and delay extensions.
    EGifSetGifVersion(gif, true);
    // GIF delays are whole hundredths of a second: 0.1 s is stored as 10, 0.033 s as 3.
    const int delay = static_cast<int>(std::lround(job->settings.frameDelay * 100.0f));
    bool ok = EGifPutScreenDesc(gif, job->settings.width, job->settings.height, 8, 0, nullptr) == GIF_OK &&
              PutLoop(gif, job->settings.loop);
    for (int k = 0; ok; ++k) {
        QuantizedFrame frame;
        {
            std::unique_lock lock(job->mutex);
            job->ready.wait(lock, [&] {
                return job->cancelled || (job->finished && k == job->added) ||
                       (k < static_cast<int>(job->frames.size()) && job->frames[static_cast<std::size_t>(k)]);
            });
            // k == added is only seen here after Finish; before it, the wait ends only for a
            // filled slot or a cancel.
            if (job->cancelled || k == job->added) break;
            // Moved out so the slow coding below runs without the lock, leaving AddFrame and the
            // pool free to go on.
            frame = std::move(*job->frames[static_cast<std::size_t>(k)]);
            job->frames[static_cast<std::size_t>(k)].reset();
        }
        ok = PutFrame(gif, frame, delay);
        std::lock_guard lock(job->mutex);
        job->written = k + 1;
        // Until Finish the total is still growing, so no fraction is reported. If Finish comes
        // with 1 of 4 written, it reports 0.25 and this goes on with 0.5, 0.75 and 1.
        if (ok && job->finished) {
            const float progress = static_cast<float>(job->written) / static_cast<float>(job->added);
            Report(post, job, [progress](Job& j) {
                if (j.callbacks.onProgress) j.callbacks.onProgress(j.id, progress);
            });
        }
    }
    // Read now because EGifCloseFile frees gif.
    const int writeError = gif->Error;
    int closeError = 0;
    // Closing writes the trailer and can fail too, so it counts towards success.
    const bool closed = EGifCloseFile(gif, &closeError) == GIF_OK;
    std::error_code ignored;
    if (job->cancelled) {
        fs::remove(job->part, ignored);
    } else if (!ok || !closed) {
        fs::remove(job->part, ignored);
        Fail(post, job, GifProblem(ok ? closeError : writeError));
    } else {
        std::error_code renamed;
        fs::rename(job->part, job->file, renamed);
        if (renamed) {
            fs::remove(job->part, ignored);
            Fail(post, job, renamed.message());
        } else {
            Report(post, job, [path = job->file.string()](Job& j) {
                if (j.callbacks.onSaved) j.callbacks.onSaved(j.id, path);
            });
        }
    }
    job->done = true;
}

// One less than the cores this process may run on (its affinity, as taskset
// or a container sets it, not the machine's count).
unsigned DefaultThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : static_cast<int>(std::thread::hardware_concurrency());
    // Eight cores give 7 threads; one core, or an unknown count of 0, gives 1.
    return cores > 1 ? static_cast<unsigned>(cores - 1) : 1;
}

}  // namespace

DesktopGifEncoder::DesktopGifEncoder(fs::path encoderFolder, Post poster, unsigned threads)
    : folder(std::move(encoderFolder)), post(std::move(poster)), pool(threads ? threads : DefaultThreads()) {
    std::error_code error;
    fs::create_directories(folder, error);
    // The folder must be this encoder's alone: .gif and .part files found here are removed whoever
    // wrote them.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const auto extension = entry.path().extension();
        if (extension == ".gif" || extension == ".part") fs::remove(entry.path(), error);
    }
}

// The writers are joined here, and the pool after this body, when its queued tasks see cancelled
// and return at once. The writer itself takes only the job's lock, so holding the encoder's while
// joining doesn't block it.
DesktopGifEncoder::~DesktopGifEncoder() {
    std::lock_guard lock(mutex);
    for (auto& [id, job] : jobs) {
        {
            std::lock_guard jobLock(job->mutex);
            job->cancelled = true;
        }
        job->ready.notify_all();
        if (job->writer.joinable()) job->writer.join();
    }
}

std::shared_ptr<DesktopGifEncoder::Job> DesktopGifEncoder::Find(int id) {
    std::lock_guard lock(mutex);
    auto it = jobs.find(id);
    return it == jobs.end() ? nullptr : it->second;
}

// The files of jobs that have reported were copied where they belong by now.
void DesktopGifEncoder::RemoveDone() {
    std::lock_guard lock(mutex);
    std::error_code ignored;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (!it->second->done) {
            ++it;
            continue;
        }
        // Nearly immediate, as done is the writer's last step, but needed: destroying an unjoined
        // thread ends the program.
        it->second->writer.join();
        fs::remove(it->second->file, ignored);
        it = jobs.erase(it);
    }
}

int DesktopGifEncoder::Begin(const Settings& settings, Callbacks callbacks) {
    // A path passed to onSaved therefore lasts only until a later Begin.
    RemoveDone();
    auto job = std::make_shared<Job>();
    {
        std::lock_guard lock(mutex);
        job->id = nextId++;
        jobs[job->id] = job;
    }
    job->settings = settings;
    job->callbacks = std::move(callbacks);
    // The process id keeps names from different processes apart, as in encode-4321-1.part.
    const std::string stem = "encode-" + std::to_string(::getpid()) + "-" + std::to_string(job->id);
    job->part = folder / (stem + ".part");
    job->file = folder / (stem + ".gif");
    // Started last, so the thread sees the settings, callbacks and paths without locking. It gets
    // its own copy of post and a share of the job.
    job->writer = std::thread([post = post, job] { Write(post, job); });
    return job->id;
}

void DesktopGifEncoder::AddFrame(int id, RgbPixels frame) {
    auto job = Find(id);
    if (!job) return;
    std::size_t index = 0;
    {
        std::lock_guard lock(job->mutex);
        if (job->finished) return;
        // The slot is taken in call order, before the work is queued. If frame 1 is quantised
        // first, the writer still waits for slot 0.
        index = job->frames.size();
        job->frames.emplace_back();
        ++job->added;
    }
    const float dither = static_cast<float>(std::clamp(job->settings.quality, 1, 100)) / 100.0f;
    pool.Submit([job, index, dither, frame = std::move(frame)]() mutable {
        if (job->cancelled) return;
        if (frame.width != job->settings.width || frame.height != job->settings.height)
            frame = Fit(frame, job->settings.width, job->settings.height);
        auto quantized = ColorQuantizer::Quantize(frame, dither);
        // Frees the raw pixels before waiting for the lock.
        frame = {};
        {
            // Needed even for a slot of one's own, because AddFrame may be growing the deque.
            std::lock_guard lock(job->mutex);
            job->frames[index] = std::move(quantized);
        }
        job->ready.notify_all();
    });
}

void DesktopGifEncoder::Finish(int id) {
    auto job = Find(id);
    if (!job) return;
    {
        // Reported under the job's lock, so the writer's later reports come after this one.
        std::lock_guard lock(job->mutex);
        if (job->finished) return;
        job->finished = true;
        const float progress =
            job->added ? static_cast<float>(job->written) / static_cast<float>(job->added) : 0.0f;
        Report(post, job, [progress](Job& j) {
            if (j.callbacks.onProgress) j.callbacks.onProgress(j.id, progress);
        });
    }
    // Wakes a writer that has already written every frame and waits only to learn that no more
    // will come.
    job->ready.notify_all();
}

void DesktopGifEncoder::Cancel(int id) {
    auto job = Find(id);
    if (!job) return;
    {
        std::lock_guard lock(job->mutex);
        job->cancelled = true;
    }
    job->ready.notify_all();
}

// Jobs neither finished nor cancelled are left out, since their writers could wait for frames
// forever. Both locks are taken in the destructor's order, encoder then job.
void DesktopGifEncoder::WaitIdle() {
    std::vector<std::shared_ptr<Job>> waiting;
    {
        std::lock_guard lock(mutex);
        for (auto& [id, job] : jobs) {
            std::lock_guard jobLock(job->mutex);
            if (job->finished || job->cancelled) waiting.push_back(job);
        }
    }
    for (auto& job : waiting)
        while (!job->done) std::this_thread::yield();
}

}  // namespace platform
