/*
 * Runs the screen in which the user takes pictures or records a GIF of the model. Enter hides the
 * play UI and the menu, Exit undoes both, and in between HandleMessage turns button messages into
 * actions. A capture reports back later through callbacks that use this object and its context, so
 * both must outlive it; those callbacks close the popup and tell the user how it went.
 */
#include "app/screens/CameraMode.h"

#include "app/capture/GifScreenShot.h"
#include "app/core/UiObjects.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StringFormat.h"
#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"
#include "platform/alert/NativeAlert.h"
#include "platform/share/ShareSheet.h"

namespace vestiqora {

GameContext::CameraMode::CameraMode(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::CameraMode),
             std::string(UIStateName(UIState::CameraMode))) {}

void GameContext::CameraMode::Enter() {
    Screen::Enter();
    ShowObject(context->cameraPanel.Get(), true);
    context->ShowPlayUI_WithCameraMode(false);
    if (auto* model = context->modelHandler.Get()) {
        // The menu may already be hidden on entry, so its state is kept for Exit to put back
        // rather than simply showing the menu.
        backupState_HideMenu = model->isHideMainMenu;
        model->SetMenuHide(true);
    }
}

void GameContext::CameraMode::Exit() {
    Screen::Exit();
    ShowObject(context->cameraPanel.Get(), false);
    context->ShowPlayUI_WithCameraMode(true);
    if (auto* model = context->modelHandler.Get()) model->SetMenuHide(backupState_HideMenu);
}

void GameContext::CameraMode::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    // A capture in progress owns the camera and the screen until it ends.
    if (context->gifScreenShot && context->gifScreenShot->IsCapturing()) return;
    if (msg == "CameraModeExit" || msg == "BackButton")
        context->SetState(UIState::Play);
    else if (msg == "CameraModeGif")
        StartGif();
    else if (msg == "CameraModeScreenShot" || msg == "CameraModeShare")
        TakePicture(msg == "CameraModeShare");
    else if (msg == "CameraModeChange")
        context->PresetCameraButtonClicked();
    else if (msg == "ChangeLookAtLock")
        context->LookAtLockButtonClicked();
    else if (msg == "CameraModeExport3D")
        context->ExportModel();
}

void GameContext::CameraMode::TakePicture(bool share) {
    auto* capture = context->gifScreenShot.Get();
    if (!capture) return;
    // Hidden only once a capture component is known to exist: PictureSaved and PictureFailed are
    // what show the UI camera again, and without a capture neither would run.
    context->HideUICamera();
    // Has to be set before SavePNG, because PictureSaved reads it to choose between saving alone
    // and sharing as well.
    doShare = share;
    capture->SavePNG([this](const std::string& path) { PictureSaved(path); }, [this] { PictureFailed(); });
}

void GameContext::CameraMode::PictureSaved(const std::string& path) {
    context->ShowUICamera();
    context->CloseMessagePopup();
    int32_t message = kPictureSaved;
    std::string text;
    if (doShare) {
        auto& sheet = context->Services().share;
        sheet.Clear();
        sheet.SetTitle("Vestiqora");
        sheet.SetSubject("");
        sheet.AddFile(path, "");
        sheet.Share();
        if (context->IsDailyRewardAvailable()) {
            engine::Logger::Log("Daily Share Reward!");
            auto& save = *context->save;
            // The stamp first and the coins last: SetCoin saves the account
            // with both, so no crash can pay the reward twice.
            save.SetLastRewardTime(context->ServerTime());
            // The setter also runs onCoinChanged before it saves, so the coin display needs no
            // call from here.
            save.SetCoin(save.Coin() + shareReward);
            text = FormatString(StyleDB::GetStringByIndex(kRewardGranted), {std::to_string(shareReward)});
        }
    }
    // Still empty when the picture was not shared or no reward was due; the plain saved message is
    // shown then.
    if (text.empty()) text = StyleDB::GetStringByIndex(message);
    context->MessagePopup(
        text, [] {}, nullptr);
}

// Nothing was saved, so nothing is shared and no reward is paid.
void GameContext::CameraMode::PictureFailed() {
    context->ShowUICamera();
    context->CloseMessagePopup();
    Notice(kPictureFailed);
}

void GameContext::CameraMode::StartGif() {
    auto* capture = context->gifScreenShot.Get();
    if (!capture) return;
    // The start callback opens the popup at 0 and each report redraws it. The cast cuts the
    // fraction off, so a progress of 0.256 shows as 25.
    capture->StartCapture(
        [this] { ShowGifProgress(0); }, [this] { context->CloseMessagePopup(); },
        [this](float progress) { ShowGifProgress(static_cast<int32_t>(progress * 100.0f)); },
        [this] {
            context->CloseMessagePopup();
            Notice(kGifFailed);
        });
}

// No buttons: only the back key closes it, and the next report opens it again.
void GameContext::CameraMode::ShowGifProgress(int32_t percent) {
    context->MessagePopup(FormatString(StyleDB::GetStringByIndex(kGifProgress), {std::to_string(percent)}),
                          nullptr, nullptr);
}

void GameContext::CameraMode::Notice(int32_t stringIndex) {
    context->Services().alert.Show("Notice", StyleDB::GetStringByIndex(stringIndex), {"OK"}, {});
}

}  // namespace vestiqora
