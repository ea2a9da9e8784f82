/*
 * Runs the GIF encoder end to end and measures the colour quantizer on its own. Encoding bundles
 * an encoder with a queue that stands in for the main thread: a job goes through Begin, AddFrame
 * and Finish, its reports are posted to the queue, and Settle runs them so that they fill Reports.
 * Decode then reads the saved file back with giflib for the checks on size, timing and looping.
 * The quantizer tests need no queue and compare palette entries and indices with the source
 * pixels.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>

#include "platform/gif/ColorQuantizer.h"
#include "platform/gif/DesktopGifEncoder.h"
#include "support/PlatformLogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::ColorQuantizer;
using platform::DesktopGifEncoder;
using platform::RgbPixels;

// Red repeats every 64 columns and shift moves it sideways, so shifts of 0 to 232 in steps of 8
// give 30 different frames. At 256 by 64 the picture holds 64 reds times 64 greens, 4096 colours,
// far more than a palette of 256.
RgbPixels Frame(int width, int height, int shift) {
    RgbPixels frame{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.rgb.insert(frame.rgb.end(),
                             {static_cast<std::uint8_t>((x * 4 + shift) & 0xFF),
                              static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>(128)});
    return frame;
}

// The main thread's queue as the host keeps it: workers post, the test drains.
struct MainQueue {
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(work));
    }
    // Takes the batch under the lock but runs it after releasing it. Work that posts again would
    // otherwise lock the same mutex twice; as it is, such work waits for the next Drain.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(pending);
        }
        for (auto& work : batch) work();
    }
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

// Filled by the encoder's callbacks without a lock, which relies on them running inside Drain on
// the test's thread. Once a callback has run elsewhere, offMainThread stays true.
struct Reports {
    std::vector<float> progress;
    std::string saved, failed;
    bool offMainThread = false;
};

struct Encoding {
    Encoding()
        : encoder(
              dir.Path() / "gif", [this](std::function<void()> work) { queue.Post(std::move(work)); }, 3) {}

    int Begin(int width, int height) {
        // The thread that calls Begin counts as the main one, so Drain has to be called from that
        // same thread.
        const auto main = std::this_thread::get_id();
        auto check = [this, main] { reports.offMainThread |= std::this_thread::get_id() != main; };
        return encoder.Begin({width, height, 0.1f, 0, 100}, {[this, check](int, float p) {
                                                                 check();
                                                                 reports.progress.push_back(p);
                                                             },
                                                             [this, check](int, const std::string& path) {
                                                                 check();
                                                                 reports.saved = path;
                                                             },
                                                             [this, check](int, const std::string& problem) {
                                                                 check();
                                                                 reports.failed = problem;
                                                             }});
    }
    // Waits first and drains second: draining while workers are still busy could miss reports they
    // post afterwards.
    void Settle() {
        encoder.WaitIdle();
        queue.Drain();
    }

    testsupport::TempDir dir;
    MainQueue queue;
    Reports reports;
    // Declared last on purpose of lifetime: it is built after the folder and queue it uses, and
    // destroyed before them, so a late post still finds a living queue.
    DesktopGifEncoder encoder;
};

// Owns the giflib handle and closes it on destruction, so a copy would close it twice. SavedImages
// belongs to the handle and is valid as long as this object lives. A loop of -1 means that no loop
// extension was found.
struct DecodedGif {
    int width = 0, height = 0, frames = 0, loop = -1;
    std::vector<int> delays;
    GifFileType* gif = nullptr;
    ~DecodedGif() {
        if (gif) DGifCloseFile(gif, nullptr);
    }
};

// Fills a parameter because ASSERT macros need a function returning void. A failed ASSERT leaves
// just this function, so a caller must check the frame count before it follows out.gif.
void Decode(const std::string& path, DecodedGif& out) {
    int error = 0;
    out.gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_TRUE(out.gif) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(out.gif), GIF_OK);
    out.width = out.gif->SWidth;
    out.height = out.gif->SHeight;
    out.frames = out.gif->ImageCount;
    for (int i = 0; i < out.frames; ++i) {
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(out.gif, i, &control), GIF_OK);
        out.delays.push_back(control.DelayTime);
        const auto& image = out.gif->SavedImages[i];
        // Stops one block early because the loop count sits in the block after the NETSCAPE2.0
        // header.
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e)
            if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
                image.ExtensionBlocks[e].ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(image.ExtensionBlocks[e].Bytes), 11) == "NETSCAPE2.0") {
                const auto* data = image.ExtensionBlocks[e + 1].Bytes;
                // The count follows a one-byte sub-block id, low byte first: bytes 5 and 1 give 5
                // + 256 = 261. A count of 0 means repeat forever.
                out.loop = data[1] | data[2] << 8;
            }
    }
}

TEST(DesktopGifEncoder, ThirtyFramesMakeALoopingGifReportedOnTheMainThread) {
    Encoding encoding;
    const int id = encoding.Begin(64, 48);
    for (int i = 0; i < 30; ++i) encoding.encoder.AddFrame(id, Frame(64, 48, i * 8));
    encoding.queue.Drain();
    EXPECT_TRUE(encoding.reports.progress.empty()) << "progress before the job was finished";
    encoding.encoder.Finish(id);
    encoding.Settle();
    EXPECT_FALSE(encoding.reports.offMainThread);
    EXPECT_TRUE(encoding.reports.failed.empty()) << encoding.reports.failed;
    ASSERT_FALSE(encoding.reports.saved.empty());
    ASSERT_FALSE(encoding.reports.progress.empty());
    EXPECT_TRUE(std::is_sorted(encoding.reports.progress.begin(), encoding.reports.progress.end()));
    EXPECT_FLOAT_EQ(encoding.reports.progress.back(), 1.0f);

    DecodedGif gif;
    Decode(encoding.reports.saved, gif);
    EXPECT_EQ(gif.width, 64);
    EXPECT_EQ(gif.height, 48);
    EXPECT_EQ(gif.frames, 30);
    // GIF delays are in hundredths of a second, so the 0.1 s given to Begin becomes 10 for each of
    // the 30 frames.
    EXPECT_EQ(gif.delays, std::vector<int>(30, 10));
    EXPECT_EQ(gif.loop, 0);
}

TEST(DesktopGifEncoder, AFrameOfAnotherSizeIsFittedIntoTheJobsSize) {
    Encoding encoding;
    const int id = encoding.Begin(64, 48);
    encoding.encoder.AddFrame(id, Frame(32, 48, 0));
    encoding.encoder.Finish(id);
    encoding.Settle();
    DecodedGif gif;
    Decode(encoding.reports.saved, gif);
    ASSERT_EQ(gif.frames, 1);
    // ImageDesc is the frame's own rectangle, which could be smaller than the screen size in the
    // file header.
    EXPECT_EQ(gif.gif->SavedImages[0].ImageDesc.Width, 64);
    EXPECT_EQ(gif.gif->SavedImages[0].ImageDesc.Height, 48);
}

TEST(DesktopGifEncoder, ACancelledJobReportsNothingAndLeavesNoFile) {
    Encoding encoding;
    const int id = encoding.Begin(16, 16);
    encoding.encoder.AddFrame(id, Frame(16, 16, 0));
    encoding.encoder.Cancel(id);
    // Finishing a job after its cancellation must not bring it back or produce a report.
    encoding.encoder.Finish(id);
    encoding.Settle();
    EXPECT_TRUE(encoding.reports.progress.empty());
    EXPECT_TRUE(encoding.reports.saved.empty());
    EXPECT_TRUE(encoding.reports.failed.empty());
    EXPECT_TRUE(fs::is_empty(encoding.dir.Path() / "gif"));
}

TEST(DesktopGifEncoder, AFileThatCannotBeWrittenIsReportedAsAFailure) {
    Encoding encoding;
    // The folder is swapped for a regular file after the encoder was constructed, so the failure
    // appears while a job runs.
    fs::remove_all(encoding.dir.Path() / "gif");
    encoding.dir.Write("gif", "a file where the encoder's folder should be");
    testsupport::PlatformLogCapture log;
    const int id = encoding.Begin(16, 16);
    encoding.encoder.AddFrame(id, Frame(16, 16, 0));
    encoding.encoder.Finish(id);
    encoding.Settle();
    EXPECT_TRUE(encoding.reports.saved.empty());
    EXPECT_FALSE(encoding.reports.failed.empty());
    EXPECT_TRUE(log.Contains(platform::LogSeverity::Error, {"GIF encoder: "}));
}

// Mean absolute difference of the quantised frame from its source, per channel.
double MeanError(const RgbPixels& source, const platform::QuantizedFrame& frame) {
    // Palette index 5 refers to bytes 15 to 17. The subtraction is done in int, so a darker entry
    // gives a negative difference and does not wrap. The sum is divided by channel bytes, not
    // pixels: one pixel off by 3 in a single channel averages 1.
    double total = 0;
    for (std::size_t i = 0; i < frame.indices.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c)
            total +=
                std::abs(static_cast<int>(frame.palette[frame.indices[i] * 3u + c]) - source.rgb[i * 3 + c]);
    return total / static_cast<double>(source.rgb.size());
}

TEST(ColorQuantizer, FewColoursComeBackExactlyAndGradientsClose) {
    RgbPixels few{20, 10, {}};
    for (int i = 0; i < 200; ++i)  // 200 colours, each in a histogram cell of its own
        few.rgb.insert(few.rgb.end(),
                       {static_cast<std::uint8_t>((i % 25) * 10), static_cast<std::uint8_t>((i / 25) * 30),
                        static_cast<std::uint8_t>(200)});
    const RgbPixels gradient = Frame(256, 64, 0);
    struct Case {
        const char* name;
        const RgbPixels& frame;
        float dither;
        double maxError;
    };
    // The 200 colours fit into 256 entries, so no error is allowed there. The gradient has to
    // share entries and may be off by 3.5 on average.
    for (const Case& c : {Case{"few colours", few, 0.0f, 0.0}, Case{"gradient", gradient, 0.0f, 3.5},
                          Case{"gradient, dithered", gradient, 1.0f, 3.5}}) {
        const auto quantized = ColorQuantizer::Quantize(c.frame, c.dither);
        EXPECT_LE(quantized.colorCount, 256) << c.name;
        ASSERT_EQ(quantized.indices.size(), static_cast<std::size_t>(c.frame.width * c.frame.height))
            << c.name;
        EXPECT_LE(MeanError(c.frame, quantized), c.maxError) << c.name;
    }
}

// A flat area of a colour the palette holds beside a plane of 65,536
// colours (red across, green down), more than a palette holds closely:
// dithering changes the entries chosen on the plane, never on the flat area.
TEST(ColorQuantizer, OnlyColoursBetweenPaletteEntriesAreDithered) {
    constexpr int kFlat = 32;
    RgbPixels frame{kFlat + 256, 256, {}};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (x < kFlat)
                frame.rgb.insert(frame.rgb.end(), {37, 91, 140});
            else
                frame.rgb.insert(frame.rgb.end(),
                                 {static_cast<std::uint8_t>(x - kFlat), static_cast<std::uint8_t>(y), 128});
        }
    const auto plain = ColorQuantizer::Quantize(frame, 0.0f);
    const auto dithered = ColorQuantizer::Quantize(frame, 1.0f);
    // The loop below compares indices, which mean the same colour in both results only if the
    // palettes are equal.
    ASSERT_EQ(plain.palette, dithered.palette);
    int flatChanged = 0, planeChanged = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const auto i = static_cast<std::size_t>(y * frame.width + x);
            if (plain.indices[i] != dithered.indices[i]) ++(x < kFlat ? flatChanged : planeChanged);
        }
    EXPECT_EQ(flatChanged, 0) << "the flat area is dithered";
    // The bound is 3276 of the 65,536 pixels on the plane, about one in twenty.
    EXPECT_GT(planeChanged, 256 * 256 / 20);
    // Pixel 0 lies in the flat area. Its entry must be the exact colour, which leaves no error for
    // dithering to spread.
    const std::size_t flat = dithered.indices[0];
    EXPECT_EQ(dithered.palette[flat * 3], 37);
    EXPECT_EQ(dithered.palette[flat * 3 + 1], 91);
    EXPECT_EQ(dithered.palette[flat * 3 + 2], 140);
}

}  // namespace
