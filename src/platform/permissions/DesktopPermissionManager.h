// Desktop permissions, played like a phone's: every permission starts in the
// state of the setting storage_permission (granted, denied, denied_forever);
// a request in the denied state shows the system's question as a dialog
// ("Allow", "Deny", and after one refusal "Don't ask again"), and the
// settings page is a dialog too, whose closing gives the focus back.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/alert/NativeAlert.h"
#include "platform/permissions/PermissionManager.h"

namespace platform {

class DesktopPermissionManager final : public PermissionManager {
public:
    using Post = std::function<void(std::function<void()>)>;
    using FocusChanged = std::function<void(bool hasFocus)>;

    static constexpr std::string_view kAllow = "Allow";
    static constexpr std::string_view kDeny = "Deny";
    static constexpr std::string_view kDontAskAgain = "Don't ask again";
    static constexpr std::string_view kBack = "Back";

    // post hands an answer to the main thread's next frame; focusChanged
    // reports the settings page taking and giving back the focus.
    DesktopPermissionManager(PermissionState initial, NativeAlert& dialogs, Post post,
                             FocusChanged focusChanged);

    // "granted", "denied" or "denied_forever"; nullopt for anything else.
    static std::optional<PermissionState> ParseState(std::string_view setting);

    bool IsGranted(std::string_view permission) override;
    void Request(std::string_view permission, Answers answers) override;
    bool OpenAppSettings() override;

    PermissionState State() const { return state; }

private:
    PermissionState state;
    bool refusedOnce = false;
    NativeAlert& dialogs;
    Post post;
    FocusChanged focusChanged;
};

}  // namespace platform
