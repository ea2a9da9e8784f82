// The GIF encoder: frames go in one at a time while a capture runs, and the
// file comes out when the job is finished. The work is done in the
// background; progress and the result are delivered on the main thread.
#pragma once

#include <functional>
#include <string>

#include "platform/image/RgbPixels.h"

namespace platform {

class GifEncoder {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        float frameDelay = 0.1f;  // seconds; stored in centiseconds
        int loop = 0;             // 0 repeats forever
        int quality = 100;        // 1 to 100: how strongly colours are dithered
    };
    struct Callbacks {
        std::function<void(int id, float progress)> onProgress;  // 0 to 1, after Finish
        std::function<void(int id, const std::string& path)> onSaved;
        std::function<void(int id, const std::string& problem)> onFailed;
    };

    virtual ~GifEncoder() = default;
    // Starts a job; its id.
    virtual int Begin(const Settings& settings, Callbacks callbacks) = 0;
    // The frame is moved into the job; a frame of another size is resized
    // into the job's size keeping its aspect ratio.
    virtual void AddFrame(int id, RgbPixels frame) = 0;
    // No more frames: progress reports follow, then onSaved or onFailed.
    virtual void Finish(int id) = 0;
    // Nothing more is reported for the job; its file is removed.
    virtual void Cancel(int id) = 0;
};

}  // namespace platform
