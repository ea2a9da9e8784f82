// The camera-mode screen (id 9): the dressing UI stripped to the camera
// controls; a picture into the gallery (shared on request, which once a day
// pays the share reward), a GIF with its progress popup, camera presets and
// the look-at lock. Every button does nothing while a capture runs.
#pragma once

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::CameraMode final : public GameContext::Screen {
public:
    static constexpr int32_t shareReward = 35;
    static constexpr int32_t kGifProgress = 12;
    static constexpr int32_t kPictureSaved = 13;
    static constexpr int32_t kRewardGranted = 38;
    static constexpr int32_t kPictureFailed = 60;
    static constexpr int32_t kGifFailed = 61;

    explicit CameraMode(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;

    bool backupState_HideMenu = false;
    bool doShare = false;

private:
    void TakePicture(bool share);
    void PictureSaved(const std::string& path);
    void PictureFailed();
    void StartGif();
    void ShowGifProgress(int32_t percent);
    void Notice(int32_t stringIndex);
};

}  // namespace vestiqora
