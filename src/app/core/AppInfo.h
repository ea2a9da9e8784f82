// What the app says about itself: its version and where its users reach the
// maker. The runner fills it from the build and the settings.
#pragma once

#include <string>

namespace vestiqora {

struct AppInfo {
    std::string version;         // the build's version: CMake's project version
    std::string supportAddress;  // recipient of the contact mail ("support_address")
    std::string storePackageId;  // the app's page in the store ("store_package_id")
};

}  // namespace vestiqora
