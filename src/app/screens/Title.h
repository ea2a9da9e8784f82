// The title screen (id 0): the first screen of every run. Its first entry
// loads the style database and the account; later entries refresh the
// music, the login label, the version and the cloud-save button.
#pragma once

#include <string_view>

#include "app/core/GameContext.h"

namespace vestiqora {

class GameContext::Title final : public GameContext::Screen {
public:
    // The cross-promotion button's message and the store page it opens.
    static constexpr std::string_view kOtherAppMessage = "OtherApp";
    static constexpr std::string_view kOtherAppPackageId = "com.vestiqora.sketchbook";
    static constexpr int32_t kQuitQuestion = 45;

    explicit Title(GameContext& context);

    void Enter() override;
    void Execute() override;
    void HandleMessage(const std::string& msg) override;

    bool isExit = false;

private:
    void LoadStyleDBOnce();
    // The panel shows before the string table is read, so the screen puts
    // its texts in the device's language itself.
    void LocaliseTexts();
    void ShowVersion();
    void ConfirmQuit();
};

}  // namespace vestiqora
