// The device services the app is built with. The runner passes desktop
// implementations; tests pass fakes.
#pragma once

#include "app/core/AppInfo.h"
#include "app/online/ServerSettings.h"

namespace platform {
class AdSdks;
class DeviceInfo;
class GalleryWriter;
class GifEncoder;
class HttpClient;
class LinkOpener;
class NativeAlert;
class NetworkReachability;
class Pasteboard;
class PermissionManager;
class PreferenceStore;
class SaveGameSerializer;
class ShareSheet;
class WallClock;
struct SignInServices;
}  // namespace platform

namespace vestiqora {

struct AppServices {
    platform::DeviceInfo& device;
    platform::SaveGameSerializer& saveGames;
    platform::PreferenceStore& preferences;
    platform::NetworkReachability& reachability;
    platform::LinkOpener& links;
    platform::NativeAlert& alert;
    platform::WallClock& clock;
    platform::GalleryWriter& gallery;
    platform::ShareSheet& share;
    platform::PermissionManager& permissions;
    platform::GifEncoder& gif;
    AppInfo info;
    // No client: the app runs without its game server (tools, benchmarks).
    platform::HttpClient* http = nullptr;
    ServerSettings server{};
    // No pasteboard: "import" on the slot screen finds nothing copied.
    platform::Pasteboard* pasteboard = nullptr;
    // No sign-in services: nobody can sign in (tools, benchmarks).
    platform::SignInServices* signIn = nullptr;
    // No SDKs: the app runs without ad networks (the shop has no video).
    platform::AdSdks* ads = nullptr;
};

}  // namespace vestiqora
