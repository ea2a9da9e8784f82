// Turns what is on screen into images, each capture a routine over later
// frames: a full-screen picture into the gallery, a 210 x 300 thumbnail of
// the screen's centre for a save slot, and a 30-frame GIF of the main
// camera's view (frames handed to the GIF encoder as they are taken, the
// file then copied into the gallery). One capture runs at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/core/AppServices.h"
#include "engine/render/RgbImage.h"
#include "engine/scene/Component.h"
#include "platform/gif/MediaFileNames.h"

namespace vestiqora {

class GifScreenShot : public engine::Component {
public:
    static constexpr float kGifSeconds = 3.0f;
    static constexpr int kGifFrameCount = 30;
    static constexpr int kThumbnailWidth = 210;
    static constexpr int kThumbnailHeight = 300;
    static constexpr int kPictureAntiAliasing = 4;
    static constexpr int kNormalAntiAliasing = 2;
    static constexpr int kPictureQuality = 90;
    static constexpr int kGifQuality = 100;
    static constexpr std::string_view kAlbum = "Vestiqora";

    // A read-back region in screen pixels, origin at the bottom left.
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };

    explicit GifScreenShot(AppServices& services);

    using Callback = std::function<void()>;
    // A GIF of the next 3 seconds. onStartRecording when the 30th frame is
    // taken, onProgressRecording (0 to 1) while it is encoded,
    // onCompleteSave once it is in the gallery; onFailed instead when the
    // encoder or the gallery could not make it. False (logged) while
    // another capture runs.
    bool StartCapture(Callback onStartRecording, Callback onCompleteSave,
                      std::function<void(float)> onProgressRecording, Callback onFailed = {});
    // The slot thumbnail: onStartScreen, the end of this frame, the read-back,
    // onEndScreen, then onCompleteSave with the 210 x 300 image.
    bool SaveScreenShot(std::function<void(engine::RgbImage)> onCompleteSave, Callback onStartScreen,
                        Callback onEndScreen);
    // The whole screen, drawn with 4 samples, into the gallery as a PNG;
    // onComplete gets the saved file's path, onFailed comes when nothing was
    // saved.
    bool SavePNG(std::function<void(const std::string&)> onComplete, Callback onFailed = {});

    // Bilinear resampling; pixel centres map to pixel centres, so the same
    // size gives the same pixels.
    static engine::RgbImage ScaleTexture(const engine::RgbImage& source, int targetWidth, int targetHeight);
    // The thumbnail's region of a width x height screen, inside the screen.
    static Rect ThumbnailRect(int width, int height);
    // The 210 x 300 thumbnail of a screen read back (rows top to bottom).
    static engine::RgbImage ReadThumbnail(const engine::RgbImage& screen);

    bool IsCapturing() const { return busy; }

protected:
    void OnDestroy() override;

private:
    engine::Routine GifRoutine(Callback onStartRecording);
    engine::Routine ThumbnailRoutine(std::function<void(engine::RgbImage)> onCompleteSave,
                                     Callback onStartScreen, Callback onEndScreen);
    engine::Routine PictureRoutine(std::function<void(const std::string&)> onComplete, Callback onFailed);
    bool Refused(std::string_view what);
    void SetAntiAliasing(int samples);
    engine::RgbImage ReadScreen();
    platform::MediaFileNames::LocalTime LocalNow() const;
    void EndGif();

    AppServices& services;
    platform::MediaFileNames names;
    bool busy = false;
    int gifJob = 0;
    Callback gifComplete, gifFailed;
    std::function<void(float)> gifProgress;
};

}  // namespace vestiqora
