/*
 * Checks the screen capture code at three levels: the pure helpers that choose and scale the
 * thumbnail region, whole captures against recording fakes, and one capture through the real GIF
 * encoder. With the fakes, the test runs host frames until the encoder has been given its frames,
 * then plays the encoder's part by calling Progress, Saved or Failed and looks at the callbacks
 * and gallery. One capture may be open at a time, and a GIF capture stays open until the encoder's
 * report has been handled.
 */
#include <gif_lib.h>

#include <thread>

#include "app/capture/CaptureFixture.h"
#include "platform/gif/DesktopGifEncoder.h"

namespace {

using testsupport::CaptureFixture;
using vestiqora::GifScreenShot;
using Rect = GifScreenShot::Rect;

TEST(GifScreenShotRegion, TheThumbnailRegionIsCentredRaisedAndInsideTheScreen) {
    struct Case {
        int width, height;
        Rect expected;
    };
    // In these rows x is 15% and the width 70% of the screen width: 1080 gives 162 and 756. The
    // height follows the 210 by 300 shape, within a pixel. For 1920x1080 that shape would need
    // 1344 * 300 / 210 = 1920 rows, so the region is cut to the full height, 0 to 1080.
    for (const Case& c : {Case{1080, 1920, {162, 635, 756, 1079}}, Case{720, 1280, {108, 423, 504, 719}},
                          Case{1440, 2560, {216, 847, 1008, 1439}},
                          // Landscape: the region would start below the bottom edge and end above the top.
                          Case{1920, 1080, {288, 0, 1344, 1080}}, Case{100, 60, {15, 0, 70, 60}}}) {
        EXPECT_EQ(GifScreenShot::ThumbnailRect(c.width, c.height), c.expected) << c.width << "x" << c.height;
        const Rect r = GifScreenShot::ThumbnailRect(c.width, c.height);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.width && r.y + r.h <= c.height);
    }
}

engine::RgbImage Noise(int width, int height) {
    engine::RgbImage image{width, height, {}};
    unsigned seed = 7;
    for (int i = 0; i < width * height * 3; ++i) {
        // Unsigned arithmetic wraps by definition, so the bytes are the same on each run. The byte
        // comes from bits 16 to 23 because the low bits of such a generator repeat after a few
        // steps.
        seed = seed * 1103515245u + 12345u;
        image.rgb.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    return image;
}

TEST(GifScreenShotScale, TheSameSizeGivesTheSamePixelsAndFlatStaysFlat) {
    const auto noise = Noise(37, 23);
    EXPECT_EQ(GifScreenShot::ScaleTexture(noise, 37, 23).rgb, noise.rgb);
    engine::RgbImage flat{50, 80, std::vector<std::uint8_t>(50 * 80 * 3, 90)};
    const auto small = GifScreenShot::ScaleTexture(flat, 21, 30);
    EXPECT_EQ(small.width, 21);
    EXPECT_EQ(small.rgb, std::vector<std::uint8_t>(21 * 30 * 3, 90));
    // Two pixels stretched to four: the ends keep their colours, the middle blends.
    engine::RgbImage pair{2, 1, {0, 0, 0, 200, 200, 200}};
    // The values fit sampling at pixel centres. Target pixel 1 lies at (1 + 0.5) * 2 / 4 - 0.5 =
    // 0.25 between the sources, giving 50, and pixel 2 at 0.75, giving 150. Pixels 0 and 3 fall at
    // -0.25 and 1.25, outside the centres, and take the end colours.
    const auto wide = GifScreenShot::ScaleTexture(pair, 4, 1);
    EXPECT_EQ(wide.At(0, 0).r, 0);
    EXPECT_EQ(wide.At(1, 0).r, 50);
    EXPECT_EQ(wide.At(2, 0).r, 150);
    EXPECT_EQ(wide.At(3, 0).r, 200);
}

class GifScreenShotTest : public CaptureFixture {};

TEST_F(GifScreenShotTest, AGifIsThirtyFramesOfTheScreenThenEncodedAndCopiedIntoTheGallery) {
    std::vector<std::string> events;
    ASSERT_TRUE(capture->StartCapture([&] { events.push_back("start"); },
                                      [&] { events.push_back("complete"); },
                                      [&](float p) { events.push_back("progress " + std::to_string(p)); },
                                      [&] { events.push_back("failed"); }));
    ASSERT_TRUE(RunFramesUntil([&] { return fakes.gif.finished; }));
    // All frames are with the encoder by now, yet completion has not been reported: that waits for
    // the saved file and its gallery copy.
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(fakes.gif.frames.size(), 30u);
    EXPECT_EQ(fakes.gif.settings.width, kWidth);
    EXPECT_EQ(fakes.gif.settings.height, kHeight);
    EXPECT_FLOAT_EQ(fakes.gif.settings.frameDelay, 0.1f);
    EXPECT_EQ(fakes.gif.settings.loop, 0);
    EXPECT_EQ(fakes.gif.frames[0].width, kWidth);
    EXPECT_EQ(fakes.gif.frames[0].rgb[0], 51);  // the clear colour, drawn without the UI
    EXPECT_TRUE(log.Contains("OnComplete Took ScreenShot "));
    // 30 frames 0.1 s apart, each waiting for the end of a frame.
    EXPECT_NEAR(host.GetTime().time, 3.0, 0.2);

    fakes.gif.Progress(0.5f);
    EXPECT_TRUE(log.Contains("File save progress : 0.5"));
    fakes.gif.Saved("/cache/encode-1.gif");
    EXPECT_TRUE(log.Contains("OnFile Saved : /cache/encode-1.gif"));
    // std::to_string writes six decimals, hence 0.500000 here and 0.5 in the log. The extra
    // parentheses keep the preprocessor from splitting the list at its commas.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "progress 0.500000", "complete"}));
    ASSERT_EQ(fakes.gallery.copies.size(), 1u);
    EXPECT_EQ(fakes.gallery.copies.begin()->first, "gallery/Vestiqora/GIF_2024-05-10-00-00-00.gif");
    EXPECT_FALSE(capture->IsCapturing());
}

TEST_F(GifScreenShotTest, ASecondCaptureWhileOneRunsIsRefused) {
    ASSERT_TRUE(capture->StartCapture({}, {}, {}));
    // Five frames put the first capture in the middle of its run. The 30 frames and encoder id 1
    // checked at the end show that the refused calls neither added frames nor began a second
    // encoding.
    host.RunFrames(5);
    EXPECT_FALSE(capture->StartCapture({}, {}, {}));
    EXPECT_FALSE(capture->SavePNG({}));
    EXPECT_FALSE(capture->SaveScreenShot({}, {}, {}));
    EXPECT_TRUE(log.Contains("StartCapture refused: a capture is already running"));
    EXPECT_TRUE(log.Contains("SavePNG refused: a capture is already running"));
    ASSERT_TRUE(RunFramesUntil([&] { return fakes.gif.finished; }));
    EXPECT_EQ(fakes.gif.frames.size(), 30u);
    EXPECT_EQ(fakes.gif.id, 1);
}

TEST_F(GifScreenShotTest, AnEncoderOrGalleryFailureReachesTheCaller) {
    // Both passes use the same capture object, so the second one also shows that a failed capture
    // leaves it ready to start again.
    for (const bool galleryFails : {false, true}) {
        bool complete = false, failed = false;
        ASSERT_TRUE(capture->StartCapture(
            {}, [&] { complete = true; }, {}, [&] { failed = true; }));
        ASSERT_TRUE(RunFramesUntil([&] { return fakes.gif.finished; }));
        // Set only now because the gallery is not used until the encoder reports a saved file. In
        // the second pass encoding succeeds and the copy is what fails.
        fakes.gallery.fail = galleryFails;
        if (galleryFails)
            fakes.gif.Saved("/cache/encode.gif");
        else
            fakes.gif.Failed("disk full");
        EXPECT_TRUE(failed) << galleryFails;
        EXPECT_FALSE(complete) << galleryFails;
        EXPECT_FALSE(capture->IsCapturing());
        // A late report of the finished job changes nothing.
        fakes.gif.Saved("/cache/late.gif");
        EXPECT_FALSE(complete);
    }
}

TEST_F(GifScreenShotTest, APictureIsTheScreenAtFourSamplesSavedWithAStampedName) {
    std::vector<std::string> paths;
    ASSERT_TRUE(capture->SavePNG([&](const std::string& path) { paths.push_back(path); }));
    host.RunFrame();
    EXPECT_TRUE(paths.empty()) << "the picture needs the frame after the request";
    ASSERT_TRUE(RunFramesUntil([&] { return !paths.empty(); }, 2));
    // This request gets the same time stamp as the first, so its name is told apart by " 2" before
    // the extension.
    ASSERT_TRUE(capture->SavePNG([&](const std::string& path) { paths.push_back(path); }));
    ASSERT_TRUE(RunFramesUntil([&] { return paths.size() == 2; }, 3));
    EXPECT_EQ(paths, (std::vector<std::string>{"gallery/Vestiqora/Photo_2024-05-10-00-00-00-000.png",
                                               "gallery/Vestiqora/Photo_2024-05-10-00-00-00-000 2.png"}));
    const auto& picture = fakes.gallery.images.at(paths[0]);
    EXPECT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.height, kHeight);
    EXPECT_EQ(picture.rgb[1], 102);

    fakes.gallery.fail = true;
    bool failed = false;
    ASSERT_TRUE(
        capture->SavePNG([&](const std::string& path) { paths.push_back(path); }, [&] { failed = true; }));
    ASSERT_TRUE(RunFramesUntil([&] { return failed; }, 3));
    // Still two paths: a failed save calls the failure callback and not the one that receives a
    // path.
    EXPECT_EQ(paths.size(), 2u);
}

TEST_F(GifScreenShotTest, TheThumbnailBracketsOneFrameAndIsTwoHundredTenByThreeHundred) {
    std::vector<std::string> events;
    engine::RgbImage thumbnail;
    // The image callback comes first here, unlike StartCapture, whose first argument is the start
    // callback. Start runs inside the call itself; end and then the image arrive during the next
    // frame.
    ASSERT_TRUE(capture->SaveScreenShot(
        [&](engine::RgbImage image) {
            events.push_back("complete");
            thumbnail = std::move(image);
        },
        [&] { events.push_back("start"); }, [&] { events.push_back("end"); }));
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "complete"}));
    EXPECT_EQ(thumbnail.width, 210);
    EXPECT_EQ(thumbnail.height, 300);
    // Blue of the clear colour. The GIF test reads its red (51) and the picture test its green
    // (102), so the three differing values would also reveal swapped channels.
    EXPECT_EQ(thumbnail.At(100, 150).b, 153);
}

// The real encoder: its reports must arrive through the host's queue, on
// the main thread, and the file must be a GIF of the capture.
class GifScreenShotEncoderTest : public CaptureFixture {
protected:
    vestiqora::AppServices& Services() override { return services; }

    // Members are built in the order written, and each of these three uses the one before it: the
    // encoder needs the folder's path and the services need the encoder. Destruction runs
    // backwards, so the encoder is gone before its folder.
    testsupport::TempDir folder;
    platform::DesktopGifEncoder encoder{
        folder.Path(), [this](std::function<void()> work) { host.MainThread().Post(std::move(work)); }, 2};
    vestiqora::AppServices services{fakes.device, fakes.saveGames,   fakes.preferences, fakes.reachability,
                                    fakes.links,  fakes.alert,       fakes.clock,       fakes.gallery,
                                    fakes.share,  fakes.permissions, encoder,           {}};
};

TEST_F(GifScreenShotEncoderTest, ReportsArriveOnTheMainThreadAndTheFileIsTheCapture) {
    const auto main = std::this_thread::get_id();
    bool offMain = false, complete = false;
    std::vector<float> progress;
    ASSERT_TRUE(capture->StartCapture(
        {}, [&] { complete = true, offMain |= std::this_thread::get_id() != main; },
        [&](float p) { progress.push_back(p), offMain |= std::this_thread::get_id() != main; }));
    // Encoding runs in the background; frames are drawn until it has reported.
    ASSERT_TRUE(RunFramesUntil(
        [&] {
            // Waiting here makes the limit count frames instead of encoding speed. The reports are
            // only queued by then, so a further frame has to run before complete can turn true.
            encoder.WaitIdle();
            return complete;
        },
        2000));
    EXPECT_FALSE(offMain);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    ASSERT_EQ(fakes.gallery.copies.size(), 1u);
    // The copies map a gallery path to its source, so this is the file the encoder wrote.
    const std::string file = fakes.gallery.copies.begin()->second;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    ASSERT_TRUE(gif) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 30);
    EXPECT_EQ(gif->SWidth, kWidth);
    EXPECT_EQ(gif->SHeight, kHeight);
    GraphicsControlBlock control;
    // Index 29 is the last of the 30 images. GIF delays are in hundredths of a second, so 10 is
    // the 0.1 s between captured frames.
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 29, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 10);
    DGifCloseFile(gif, &error);
}

}  // namespace
