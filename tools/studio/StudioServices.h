// The desktop device services the app's components need, for one studio run, with a data
// folder made for the run and removed after it, so no user's outfit is read or changed.
#pragma once

#include <filesystem>

#include "app/core/AppServices.h"
#include "platform/device/DeviceInfo.h"
#include "platform/links/DesktopLinkOpener.h"
#include "platform/media/DesktopMediaServices.h"
#include "platform/network/DesktopNetworkReachability.h"
#include "platform/storage/FileSaveGameSerializer.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "studio/LoggedAlert.h"

namespace vestiqora::studio {

class StudioServices {
public:
    StudioServices();
    ~StudioServices();
    StudioServices(const StudioServices&) = delete;
    StudioServices& operator=(const StudioServices&) = delete;

    AppServices& Services() { return services; }

private:
    // Made in the system's temporary folder (throws filesystem_error when it
    // cannot be); removed with everything in it when the services are gone.
    struct TemporaryFolder {
        TemporaryFolder();
        ~TemporaryFolder();
        std::filesystem::path path;
    };

    TemporaryFolder dataFolder;
    platform::DesktopDeviceInfo device;
    platform::FileSaveGameSerializer saveGames;
    platform::SqlitePreferenceStore preferences;
    platform::DesktopNetworkReachability reachability{false};
    platform::DesktopLinkOpener links;
    LoggedAlert alert;
    platform::DesktopMediaServices media;
    AppServices services;
};

}  // namespace vestiqora::studio
