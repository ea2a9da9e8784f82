/*
 * Plays a phone's permission system with one state that stands for every permission, whatever name
 * is asked about. Request answers a settled state through post and otherwise shows a dialog, whose
 * button updates the state before the matching answer runs. OpenAppSettings changes the same state
 * from a second dialog, between focus lost and focus regained. The dialog callbacks hold this, so
 * the manager must still exist when a button is pressed.
 */
#include "platform/permissions/DesktopPermissionManager.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::string Caption(std::string_view caption) { return std::string(caption); }

}  // namespace

// An initial state other than Granted counts as an earlier refusal, so the first question already
// offers "Don't ask again".
DesktopPermissionManager::DesktopPermissionManager(PermissionState initial, NativeAlert& alertDialogs,
                                                   Post poster, FocusChanged onFocus)
    : state(initial),
      refusedOnce(initial != PermissionState::Granted),
      dialogs(alertDialogs),
      post(std::move(poster)),
      focusChanged(std::move(onFocus)) {}

std::optional<PermissionState> DesktopPermissionManager::ParseState(std::string_view setting) {
    if (setting == "granted") return PermissionState::Granted;
    if (setting == "denied") return PermissionState::Denied;
    if (setting == "denied_forever") return PermissionState::DeniedForever;
    return std::nullopt;
}

bool DesktopPermissionManager::IsGranted(std::string_view) { return state == PermissionState::Granted; }

void DesktopPermissionManager::Request(std::string_view permission, Answers answers) {
    // A phone answers at once, without asking, when the answer is known.
    if (state == PermissionState::Granted) {
        // Posted, not called, so that the answer does not arrive inside Request.
        if (answers.granted) post(std::move(answers.granted));
        return;
    }
    if (state == PermissionState::DeniedForever) {
        if (answers.deniedForever) post(std::move(answers.deniedForever));
        return;
    }
    std::vector<std::string> captions{Caption(kAllow), Caption(kDeny)};
    if (refusedOnce) captions.push_back(Caption(kDontAskAgain));
    dialogs.Show("Permission", "Allow Vestiqora to use " + std::string(permission) + "?", std::move(captions),
                 [this, answers = std::move(answers)](const std::string& caption) {
                     if (caption == kAllow) {
                         state = PermissionState::Granted;
                         if (answers.granted) answers.granted();
                         return;
                     }
                     // Any caption but Allow is a refusal; unless it is "Don't ask again", the
                     // state stays Denied and the app may ask again.
                     refusedOnce = true;
                     if (caption == kDontAskAgain) {
                         state = PermissionState::DeniedForever;
                         if (answers.deniedForever) answers.deniedForever();
                     } else if (answers.denied) {
                         answers.denied();
                     }
                 });
}

bool DesktopPermissionManager::OpenAppSettings() {
    if (focusChanged) focusChanged(false);
    const std::string current = state == PermissionState::Granted ? "allowed" : "not allowed";
    dialogs.Show("App info", "Vestiqora - Permissions\nStorage: " + current,
                 {Caption(kAllow), Caption(kDeny), Caption(kBack)}, [this](const std::string& caption) {
                     if (caption == kAllow) state = PermissionState::Granted;
                     // Deny also turns DeniedForever back into Denied, so the next Request asks
                     // again; Back leaves the state as it was.
                     if (caption == kDeny) state = PermissionState::Denied;
                     if (focusChanged) focusChanged(true);
                 });
    return true;
}

}  // namespace platform
