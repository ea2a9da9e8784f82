// Every device service the app is built with, as fakes, and the bundle the
// app takes.
#pragma once

#include "app/core/AppServices.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeNetworkReachability.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveGameSerializer.h"

namespace testsupport {

struct FakeServices {
    FakeServices() = default;
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeDeviceInfo device;
    FakeSaveGameSerializer saveGames;
    FakePreferenceStore preferences;
    FakeNetworkReachability reachability;
    vestiqora::AppServices services{device, saveGames, preferences, reachability};
};

}  // namespace testsupport
