/*
 * Prepares what the title needs, then waits for a button or for a flag that moves it on. Enter
 * fills the string table and the account before the steps that read them, and may run many times
 * in one run. Execute acts on two flags set elsewhere: the account's first-login flag, cleared by
 * the UserAgree screen, and isExit, set by the answer to the quit question.
 */
#include "app/screens/Title.h"

#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "platform/alert/NativeAlert.h"
#include "platform/links/LinkOpener.h"

namespace vestiqora {
namespace {

// The title panel's texts by path below it, with their strings.
constexpr std::pair<std::string_view, int32_t> kTitleTexts[] = {{"Logo", 141},
                                                                {"PlayButton/Label", 100},
                                                                {"Login/Label", 101},
                                                                {"SaveLoadButton/Label", 102},
                                                                {"OtherApp/Label", 142}};

}  // namespace

GameContext::Title::Title(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::Title), std::string(UIStateName(UIState::Title))) {}

void GameContext::Title::Enter() {
    Screen::Enter();
    // Has to precede LocaliseTexts, which takes its strings from the style database.
    LoadStyleDBOnce();
    LocaliseTexts();
    // The account comes before the music, login and cloud-save steps below, which depend on what
    // it holds.
    context->LoadAccountInfo();
    ShowObject(context->titleCanvas.Get(), true);
    ShowObject(context->inGameCanvas.Get(), false);
    context->BgmSetting(context->save->IsBGMPlay());
    context->SetLoginState();
    ShowVersion();
    if (!context->CheckStoragePermission()) context->GetStoragePermission();
    // Forgets an earlier answer, so that coming back to the title does not quit the app in
    // Execute.
    isExit = false;
    ShowObject(context->saveLoadSceneButton.Get(), context->save->IsHaveUserID());
}

void GameContext::Title::LoadStyleDBOnce() {
    auto& object = context->GetGameObject();
    // The component doubles as the "already loaded" mark: once it is on the game object, later
    // entries skip both the adding and the reading of the tables.
    if (object.GetComponent<StyleDB>()) return;
    context->itemDB = &object.AddComponent<StyleDB>();
    StyleDB::LoadDB(context->GetHost().Resources());
}

void GameContext::Title::LocaliseTexts() {
    auto* panel = context->titlePanel.Get();
    if (!panel) return;
    for (const auto& [path, index] : kTitleTexts)
        SetObjectText(panel->Find(path), StyleDB::GetStringByIndex(index));
}

void GameContext::Title::ShowVersion() {
    auto* panel = context->titlePanel.Get();
    SetObjectText(panel ? panel->Find("Version") : nullptr, "Version : " + context->Services().info.version);
}

void GameContext::Title::Execute() {
    // UserAgree::Answer clears this flag on either answer, so a refusal that leads back here does
    // not open the question again.
    if (context->save->IsFirstLogin()) context->SetState(UIState::UserAgree);
    if (isExit) context->QuitApp();
}

void GameContext::Title::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    if (msg == "PlayButton")
        context->SetState(UIState::Loading);
    else if (msg == "Login")
        context->SetState(context->save->UserAgree() ? UIState::Login : UIState::UserAgree);
    else if (msg == "SaveLoadButton")
        context->SetState(UIState::SaveDataScene);
    else if (msg == "BackButton")
        ConfirmQuit();
    else if (msg == kOtherAppMessage)
        context->Services().links.OpenURL("market://details?id=" + std::string(kOtherAppPackageId));
}

void GameContext::Title::ConfirmQuit() {
    // The alert answers through the callback, which only sets isExit; the quitting itself is left
    // to Execute. The callback holds this, so the screen must outlive the alert. The comparison is
    // with the button's caption, so "OK" has to stay the same in both places.
    context->Services().alert.Show("Notice", StyleDB::GetStringByIndex(kQuitQuestion), {"OK", "CANCEL"},
                                   [this](const std::string& caption) {
                                       if (caption == "OK") isExit = true;
                                   });
}

}  // namespace vestiqora
