// Runtime permissions: whether the app holds one, asking the user for it
// (the system answers later: granted, denied, or denied for good when the
// user chose not to be asked again), and the app's page of the system
// settings, where the user may change them while the app is in the background.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class PermissionState { Granted, Denied, DeniedForever };

class PermissionManager {
public:
    struct Answers {
        std::function<void()> granted;
        std::function<void()> denied;
        std::function<void()> deniedForever;
    };

    virtual ~PermissionManager() = default;
    virtual bool IsGranted(std::string_view permission) = 0;
    // Exactly one of the answers comes, on the main thread, never during the call.
    virtual void Request(std::string_view permission, Answers answers) = 0;
    // Opens the app's settings page; the app loses focus until the user
    // returns. False when the page cannot be opened.
    virtual bool OpenAppSettings() = 0;
};

}  // namespace platform
