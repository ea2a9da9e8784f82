/*
 * Runs three kinds of capture as coroutines that share one busy flag: a GIF, a thumbnail and a
 * PNG. Each starter refuses while the flag is set, otherwise raises it and starts its routine. The
 * thumbnail and PNG routines lower the flag themselves, whereas a GIF holds it beyond its last
 * frame, until the encoder reports the job saved or failed. The flag drops before the closing
 * callbacks run, so one of them may start the next capture. Image rows run top to bottom while
 * capture rectangles count from the bottom, and Crop converts between the two.
 */
#include "app/capture/GifScreenShot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Logger.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/WallClock.h"
#include "platform/gallery/GalleryWriter.h"
#include "platform/gif/GifEncoder.h"

namespace vestiqora {
namespace {

using engine::Logger;

// A stream prints up to six significant digits without padding, so 0.5 is logged as "0.5", where
// std::to_string would give "0.500000".
std::string FloatText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Taken by value so that a caller can move a frame in and its pixel buffer passes on without a
// copy.
platform::RgbPixels ToPixels(engine::RgbImage image) {
    return {image.width, image.height, std::move(image.rgb)};
}

// The rectangle (origin bottom left) of an image whose rows run top to bottom.
engine::RgbImage Crop(const engine::RgbImage& image, const GifScreenShot::Rect& rect) {
    engine::RgbImage out{rect.w, rect.h, {}};
    if (rect.w <= 0 || rect.h <= 0) return out;
    out.rgb.resize(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h) * 3);
    // Flips the bottom-left origin into a row index from the top: for a 1080 x 1920 screen and the
    // rectangle y = 635, h = 1079, the first row copied is 1920 - 1714 = 206. The rectangle must
    // lie inside the image, since nothing here checks it; ThumbnailRect clips it beforehand.
    const int top = image.height - (rect.y + rect.h);
    for (int row = 0; row < rect.h; ++row) {
        const auto* from = &image.rgb[(static_cast<std::size_t>(top + row) * image.width + rect.x) * 3];
        std::copy(from, from + static_cast<std::size_t>(rect.w) * 3,
                  &out.rgb[static_cast<std::size_t>(row) * rect.w * 3]);
    }
    return out;
}

}  // namespace

GifScreenShot::GifScreenShot(AppServices& appServices) : services(appServices) {}

void GifScreenShot::OnDestroy() {
    // A gifJob of 0 means that no encoder job is open.
    if (gifJob) services.gif.Cancel(gifJob);
}

bool GifScreenShot::Refused(std::string_view what) {
    if (!busy) return false;
    Logger::LogWarning(std::string(what) + " refused: a capture is already running");
    return true;
}

bool GifScreenShot::StartCapture(Callback onStartRecording, Callback onCompleteSave,
                                 std::function<void(float)> onProgressRecording, Callback onFailed) {
    if (Refused("StartCapture")) return false;
    busy = true;
    // These three are kept as members because the encoder's reports need them after the routine
    // has ended; onStartRecording is used only inside the routine and travels with it.
    gifComplete = std::move(onCompleteSave);
    gifProgress = std::move(onProgressRecording);
    gifFailed = std::move(onFailed);
    StartCoroutine(GifRoutine(std::move(onStartRecording)));
    return true;
}

void GifScreenShot::EndGif() {
    // Clearing gifJob also makes a late report of the same job fail the id check in the encoder
    // callbacks. The callbacks are wiped here, so whoever wants to call one must copy it first.
    busy = false;
    gifJob = 0;
    gifComplete = nullptr;
    gifProgress = nullptr;
    gifFailed = nullptr;
}

engine::Routine GifScreenShot::GifRoutine(Callback onStartRecording) {
    const glm::ivec2 screen = GetHost().ScreenSize();
    // 3 seconds over 30 frames gives 0.1 s, used both as the GIF's frame delay and as the wait
    // between two captures.
    const float delay = kGifSeconds / static_cast<float>(kGifFrameCount);
    // The encoder's reports come through the main-thread queue, maybe after
    // this component is gone, and only count for the job they belong to.
    engine::Handle<GifScreenShot> self(this);
    platform::GifEncoder::Callbacks callbacks;
    callbacks.onProgress = [self](int id, float progress) {
        auto* capture = self.Get();
        if (!capture || id != capture->gifJob) return;
        Logger::Log("File save progress : " + FloatText(progress));
        if (capture->gifProgress) capture->gifProgress(progress);
    };
    callbacks.onSaved = [self](int id, const std::string& path) {
        auto* capture = self.Get();
        if (!capture || id != capture->gifJob) return;
        Logger::Log("OnFile Saved : " + path);
        const auto copied = capture->services.gallery.CopyMedia(
            path, kAlbum, "GIF_" + capture->names.Stamp(capture->LocalNow(), false), ".gif", true);
        // Copied before EndGif, which empties both members, and called after it, when busy is
        // already false. A file that was encoded but could not be copied into the gallery counts
        // as a failure.
        const Callback done = copied ? capture->gifComplete : capture->gifFailed;
        capture->EndGif();
        if (!copied) Logger::LogError("The GIF could not be put into the gallery : " + path);
        if (done) done();
    };
    callbacks.onFailed = [self](int id, const std::string& problem) {
        auto* capture = self.Get();
        if (!capture || id != capture->gifJob) return;
        Logger::LogError("The GIF could not be made : " + problem);
        const Callback failed = capture->gifFailed;
        capture->EndGif();
        if (failed) failed();
    };
    gifJob = services.gif.Begin({screen.x, screen.y, delay, 0, kGifQuality}, std::move(callbacks));

    for (int counter = 0; counter < kGifFrameCount; ++counter) {
        // The wait for the end of the frame comes on top of the delay, so the 30 captures take
        // somewhat longer than 3 seconds. A turn without a main camera or with an empty read adds
        // no frame but still counts, so the GIF can hold fewer than 30.
        co_await engine::EndOfFrame{};
        if (auto* camera = engine::Camera::Main(GetHost())) {
            // Only what the main camera sees, without the UI, at 4 samples.
            camera->targetTexture = std::make_shared<engine::RenderTexture>(screen.x, screen.y, 4);
            camera->Render();
            auto frame = camera->ReadPixels();
            // Back to the screen within the same turn: ReadScreen refuses a camera that still has
            // a target texture.
            camera->targetTexture = nullptr;
            if (!frame.Empty()) services.gif.AddFrame(gifJob, ToPixels(std::move(frame)));
            Logger::Log("OnComplete Took ScreenShot ");
        }
        co_await engine::Seconds{delay};
    }
    if (onStartRecording) onStartRecording();
    // Ends only the supply of frames. The busy flag and gifJob stay set until onSaved or onFailed
    // arrives.
    services.gif.Finish(gifJob);
}

bool GifScreenShot::SaveScreenShot(std::function<void(engine::RgbImage)> onCompleteSave,
                                   Callback onStartScreen, Callback onEndScreen) {
    if (Refused("SaveScreenShot")) return false;
    busy = true;
    StartCoroutine(
        ThumbnailRoutine(std::move(onCompleteSave), std::move(onStartScreen), std::move(onEndScreen)));
    return true;
}

engine::Routine GifScreenShot::ThumbnailRoutine(std::function<void(engine::RgbImage)> onCompleteSave,
                                                Callback onStartScreen, Callback onEndScreen) {
    // Called before the wait, so the caller can change what is shown before the screen is read at
    // the end of the frame.
    if (onStartScreen) onStartScreen();
    co_await engine::EndOfFrame{};
    const auto screen = ReadScreen();
    engine::RgbImage thumbnail;
    if (screen.Empty())
        Logger::LogError("SaveScreenShot : the screen could not be read");
    else
        thumbnail = ReadThumbnail(screen);
    // Both callbacks run even when the read failed; onCompleteSave then receives an empty image,
    // which the caller has to check for.
    busy = false;
    if (onEndScreen) onEndScreen();
    if (onCompleteSave) onCompleteSave(std::move(thumbnail));
}

bool GifScreenShot::SavePNG(std::function<void(const std::string&)> onComplete, Callback onFailed) {
    if (Refused("SavePNG")) return false;
    busy = true;
    StartCoroutine(PictureRoutine(std::move(onComplete), std::move(onFailed)));
    return true;
}

engine::Routine GifScreenShot::PictureRoutine(std::function<void(const std::string&)> onComplete,
                                              Callback onFailed) {
    SetAntiAliasing(kPictureAntiAliasing);
    // The first frame drawn with the new setting (and without the UI) is the
    // one after the current.
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    auto screen = ReadScreen();
    // Restored straight after the read and before the result is checked, so a failed read does not
    // leave the higher sample count on.
    SetAntiAliasing(kNormalAntiAliasing);
    std::optional<std::string> path;
    if (screen.Empty()) {
        Logger::LogError("SavePNG : the screen could not be read");
    } else {
        // Same size: the resample is an exact copy, so the picture is the screen.
        const auto picture = ScaleTexture(screen, screen.width, screen.height);
        path = services.gallery.SaveImage(ToPixels(picture), kAlbum, "Photo_" + names.Stamp(LocalNow(), true),
                                          platform::ImageFormat::PNG, kPictureQuality);
    }
    busy = false;
    // The path is missing both when the screen could not be read and when the gallery returned
    // none, so onFailed covers the two cases.
    if (path) {
        if (onComplete) onComplete(*path);
    } else if (onFailed) {
        onFailed();
    }
}

void GifScreenShot::SetAntiAliasing(int samples) {
    if (auto* renderer = engine::Renderer::Of(GetHost())) renderer->SetAntiAliasing(samples);
}

engine::RgbImage GifScreenShot::ReadScreen() {
    auto* camera = engine::Camera::Main(GetHost());
    // With a target texture set, the camera's pixels would not be the screen's, so that case gives
    // an empty image, just as a missing camera does. Both callers treat empty as a failed read.
    return camera && !camera->targetTexture ? camera->ReadPixels() : engine::RgbImage{};
}

platform::MediaFileNames::LocalTime GifScreenShot::LocalNow() const {
    // Cut to whole milliseconds, then shifted by the device's UTC offset, so the result carries
    // local wall-clock time for the file names.
    const auto now = std::chrono::floor<std::chrono::milliseconds>(services.clock.Now());
    return platform::MediaFileNames::LocalTime{now.time_since_epoch() + services.device.UtcOffset()};
}

engine::RgbImage GifScreenShot::ReadThumbnail(const engine::RgbImage& screen) {
    return ScaleTexture(Crop(screen, ThumbnailRect(screen.width, screen.height)), kThumbnailWidth,
                        kThumbnailHeight);
}

GifScreenShot::Rect GifScreenShot::ThumbnailRect(int width, int height) {
    // In 32-bit floats, truncating at each conversion.
    Rect r;
    // For 1080 x 1920: w = 756, h = 1079 (from 1079.9), raise = 215, x = 540 - 378 = 162 and y =
    // 215 + 420 = 635. The factor 1.4285 is close to 300 / 210, so a region that is not clipped
    // keeps the thumbnail's proportions.
    r.w = static_cast<int>(static_cast<float>(width) * 0.7f);
    r.h = static_cast<int>(static_cast<float>(r.w) * 1.4285f);
    const int raise = static_cast<int>(static_cast<float>(r.h) * 0.2f);
    r.x = static_cast<int>(static_cast<float>(width / 2) - static_cast<float>(r.w) * 0.5f);
    r.y = raise + static_cast<int>(static_cast<float>(height / 2) - static_cast<float>(r.h) * 0.5f);
    // Inside the screen on all four edges (a landscape screen starts the
    // region below the bottom).
    if (r.x < 0) {
        r.w += r.x;
        r.x = 0;
    }
    // For 1920 x 1080 the region starts as w = 1344, h = 1919, y = 383 - 419 = -36. This step
    // makes it h = 1883 at y = 0, and the top-edge check below then cuts h to 1080. Lowering h
    // together with y keeps the upper edge where it was.
    if (r.y < 0) {
        r.h += r.y;
        r.y = 0;
    }
    if (r.x + r.w > width) r.w = width - r.x;
    if (r.y + r.h > height) r.h = height - r.y;
    r.w = std::max(r.w, 0);
    r.h = std::max(r.h, 0);
    return r;
}

engine::RgbImage GifScreenShot::ScaleTexture(const engine::RgbImage& source, int targetWidth,
                                             int targetHeight) {
    engine::RgbImage out{targetWidth, targetHeight, {}};
    if (targetWidth <= 0 || targetHeight <= 0) return out;
    out.rgb.resize(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight) * 3);
    // An empty source still gives an image of the target size, with all bytes zero.
    if (source.Empty()) return out;
    const float scaleX = static_cast<float>(source.width) / static_cast<float>(targetWidth);
    const float scaleY = static_cast<float>(source.height) / static_cast<float>(targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
        // Pixel centres to pixel centres, clamped at the borders.
        const float sy = std::clamp((static_cast<float>(y) + 0.5f) * scaleY - 0.5f, 0.0f,
                                    static_cast<float>(source.height - 1));
        // The two nearest rows and the weight between them. Reducing 1079 rows to 300 gives scaleY
        // of about 3.597, so row 0 samples at 1.298: rows 1 and 2, with weight 0.298 on the
        // second. On the last source row y1 equals y0, which keeps the read in bounds.
        const int y0 = static_cast<int>(sy);
        const int y1 = std::min(y0 + 1, source.height - 1);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < targetWidth; ++x) {
            const float sx = std::clamp((static_cast<float>(x) + 0.5f) * scaleX - 0.5f, 0.0f,
                                        static_cast<float>(source.width - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, source.width - 1);
            const float fx = sx - static_cast<float>(x0);
            const auto at = [&](int px, int py, int c) {
                return static_cast<float>(source.rgb[(static_cast<std::size_t>(py) * source.width + px) * 3 +
                                                     static_cast<std::size_t>(c)]);
            };
            for (int c = 0; c < 3; ++c) {
                // Blends along x in both rows, then along y. The weights stay between 0 and 1, so
                // the rounded result fits a byte.
                const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
                const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
                out.rgb[(static_cast<std::size_t>(y) * targetWidth + x) * 3 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return out;
}

}  // namespace vestiqora
