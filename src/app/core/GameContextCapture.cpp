// GameContext: the storage permission asked at the title, the visit to the
// app's settings page and the brackets of a slot thumbnail.
#include "app/core/GameContext.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "platform/alert/NativeAlert.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/WallClock.h"
#include "platform/permissions/PermissionManager.h"

namespace vestiqora {
namespace {

using engine::Logger;

// These numbers are positions in the StyleDB string table, one for the body text of each popup in
// the permission flow. The button captions are literals in the methods below, because the answers
// are matched by caption.
constexpr int32_t kAskStorage = 40;
constexpr int32_t kRefusedForGood = 41;
constexpr int32_t kWillQuit = 44;
constexpr int32_t kRefusedOnce = 46;

}  // namespace

// Asks the permission service afresh on each call and raises no popup, so the caller decides what
// a refusal leads to.
bool GameContext::CheckStoragePermission() {
    if (services.permissions.IsGranted(STORAGE_PERMISSION)) {
        Logger::Log("Storage permission authorized");
        return true;
    }
    Logger::Log("Storage permission not authorized");
    return false;
}

// Explains the need first; the system request starts only from the popup's callback, so this
// returns before the outcome is known.
void GameContext::GetStoragePermission() {
    if (services.permissions.IsGranted(STORAGE_PERMISSION)) return;
    services.alert.Show("Notice", StyleDB::GetStringByIndex(kAskStorage), {"OK"},
                        [this](const std::string& button) { StorageButtonCallbackFirst(button); });
}

// First round. An answer other than "OK" ends the flow without a request.
void GameContext::StorageButtonCallbackFirst(const std::string& button) {
    if (button != "OK") return;
    Logger::Log("Grant Permission First : STORAGE");
    // Builds a popup to be shown later, when the request reports its outcome. Text and captions
    // are captured by value because this method has returned by then.
    const auto later = [this](int32_t text, std::vector<std::string> captions) {
        return [this, text, captions] {
            services.alert.Show("Notice", StyleDB::GetStringByIndex(text), captions,
                                [this](const std::string& answer) { StorageButtonCallback(answer); });
        };
    };
    // The outcomes go in as granted, refused once, refused for good. After one refusal the next
    // "OK" leads to StorageButtonCallback, which asks again; after a final one only the settings
    // page or "CANCEL" is offered.
    services.permissions.Request(
        STORAGE_PERMISSION, {[] { Logger::Log("Grant Permission : Granted"); }, later(kRefusedOnce, {"OK"}),
                             later(kRefusedForGood, {"SETTING", "CANCEL"})});
}

// The caption of the pressed button is the whole state of the flow: popups shown from here report
// back here. "CANCEL" brings up a popup whose "QUIT" then ends the app.
void GameContext::StorageButtonCallback(const std::string& button) {
    const auto show = [this](int32_t text, std::vector<std::string> captions) {
        services.alert.Show("Notice", StyleDB::GetStringByIndex(text), std::move(captions),
                            [this](const std::string& answer) { StorageButtonCallback(answer); });
    };
    if (button == "OK") {
        Logger::Log("Grant Permission : STORAGE");
        // Both kinds of refusal end alike this time, so the user is not sent round the "OK" popup
        // again. The copy of show keeps it alive after this method returns.
        const auto refused = [show] { show(kRefusedForGood, {"SETTING", "CANCEL"}); };
        services.permissions.Request(STORAGE_PERMISSION,
                                     {[] { Logger::Log("Grant Permission : Granted"); }, refused, refused});
    } else if (button == "SETTING") {
        AndroidSetting();
    } else if (button == "CANCEL") {
        show(kWillQuit, {"QUIT"});
    } else if (button == "QUIT") {
        QuitApp();
    }
}

void GameContext::AndroidSetting() {
    isWaitAppSetting = true;
    // The flag stays set when the page cannot be opened, so the next focus
    // gain still checks the permission.
    if (!services.permissions.OpenAppSettings())
        Logger::LogError("AndroidSetting : the settings page cannot be opened");
}

// Acts only on the first focus gain after AndroidSetting; other focus changes pass unnoticed.
void GameContext::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !isWaitAppSetting) return;
    // Cleared before the check, so one visit to the settings gives at most one popup.
    isWaitAppSetting = false;
    if (CheckStoragePermission()) return;
    services.alert.Show("Notice", StyleDB::GetStringByIndex(kWillQuit), {"QUIT"},
                        [this](const std::string& answer) { StorageButtonCallback(answer); });
}

// Must be paired with OnEndSaveScreenShot, or the UI camera stays hidden and the model stays in
// screenshot mode.
void GameContext::OnStartSaveScreenShot() {
    HideUICamera();
    if (modelHandler) modelHandler->SetScreenShotMode();
}

// The result counts local wall time, not UTC: 23:30 UTC with an offset of nine hours gives 08:30
// on the next day. It suits dates and labels, not comparison with UTC instants.
GameContext::DateTime GameContext::LocalNow() const {
    const auto now = std::chrono::floor<std::chrono::seconds>(services.clock.Now());
    return DateTime{now.time_since_epoch() + services.device.UtcOffset()};
}

void GameContext::OnEndSaveScreenShot() {
    ShowUICamera();
    if (modelHandler) modelHandler->RestoreScreenShotMode();
}

}  // namespace vestiqora
