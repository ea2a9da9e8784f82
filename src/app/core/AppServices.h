// The device services the app is built with. The runner passes desktop
// implementations; tests pass fakes.
#pragma once

namespace platform {
class DeviceInfo;
class NetworkReachability;
class PreferenceStore;
class SaveGameSerializer;
}  // namespace platform

namespace vestiqora {

struct AppServices {
    platform::DeviceInfo& device;
    platform::SaveGameSerializer& saveGames;
    platform::PreferenceStore& preferences;
    platform::NetworkReachability& reachability;
};

}  // namespace vestiqora
