// The device services the app is built with. The runner passes desktop
// implementations; tests pass fakes.
#pragma once

namespace platform {
class DeviceInfo;
}

namespace vestiqora {

struct AppServices {
    platform::DeviceInfo& device;
};

}  // namespace vestiqora
