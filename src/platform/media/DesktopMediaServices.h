// The desktop's media services as one bundle, so every program that builds
// the app (the runner, the studio, benchmarks) makes them the same way: the
// clock, the gallery, the share sheet, runtime permissions, the GIF encoder.
#pragma once

#include <filesystem>

#include "platform/device/WallClock.h"
#include "platform/gallery/DesktopGalleryWriter.h"
#include "platform/gif/DesktopGifEncoder.h"
#include "platform/permissions/DesktopPermissionManager.h"
#include "platform/share/DesktopShareSheet.h"

namespace platform {

struct DesktopMediaServices {
    // post hands work to the main thread; focusChanged reports the settings
    // page taking and giving back the focus.
    DesktopMediaServices(const std::filesystem::path& picturesFolder,
                         const std::filesystem::path& encoderFolder, PermissionState storage,
                         NativeAlert& alert, DesktopGifEncoder::Post post,
                         DesktopPermissionManager::FocusChanged focusChanged)
        : gallery(picturesFolder),
          permissions(storage, alert, post, std::move(focusChanged)),
          gif(encoderFolder, std::move(post)) {}

    SystemWallClock clock;
    DesktopGalleryWriter gallery;
    DesktopShareSheet share;
    DesktopPermissionManager permissions;
    DesktopGifEncoder gif;
};

}  // namespace platform
