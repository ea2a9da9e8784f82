// Every device service the app is built with, as fakes, and the bundle the
// app takes.
#pragma once

#include "app/core/AppServices.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeLinkOpener.h"
#include "support/FakeMediaServices.h"
#include "support/FakeNativeAlert.h"
#include "support/FakeNetworkReachability.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveGameSerializer.h"

namespace testsupport {

// Builds a fake for each device service and hands them to the app's services bundle, so a test can
// reach a fake by its member name while the app is given the bundle. Copying is deleted, which
// rules out moving too.
struct FakeServices {
    FakeServices() = default;
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeDeviceInfo device;
    FakeSaveGameSerializer saveGames;
    FakePreferenceStore preferences;
    FakeNetworkReachability reachability;
    FakeLinkOpener links;
    FakeNativeAlert alert;
    FakeWallClock clock;
    FakeGalleryWriter gallery;
    FakeShareSheet share;
    FakePermissionManager permissions;
    FakeGifEncoder gif;
    // Members are initialised in declaration order, so this stays last, after the fakes it takes.
    // The arguments go by position.
    vestiqora::AppServices services{
        device, saveGames,   preferences, reachability,
        links,  alert,       clock,       gallery,
        share,  permissions, gif,         {"1.2.3", "help@example.invalid", "com.example.styling"}};
};

}  // namespace testsupport
