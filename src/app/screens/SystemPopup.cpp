/*
 * Shows the popup while its state is current and turns button messages into a state change, a
 * flipped account switch, a mail or the store page. Both switches take the same path: flip the
 * flag in the account, save it, then redraw the marks from the account, so images and stored flags
 * cannot drift apart.
 */
#include "app/screens/SystemPopup.h"

#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"
#include "platform/links/LinkOpener.h"

namespace vestiqora {

GameContext::SystemPopup::SystemPopup(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::SystemPopup),
             std::string(UIStateName(UIState::SystemPopup))) {}

void GameContext::SystemPopup::Enter() {
    Screen::Enter();
    ShowObject(context->systemPopup.Get(), true);
    ShowSwitches();
}

void GameContext::SystemPopup::Exit() {
    Screen::Exit();
    ShowObject(context->systemPopup.Get(), false);
}

void GameContext::SystemPopup::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    if (msg == "Exit" || msg == "BackButton")
        context->SetState(UIState::Play);
    else if (msg == "BGM")
        FlipMusic();
    else if (msg == "Effect")
        FlipEffects();
    else if (msg == "Title")
        context->SetState(UIState::Title);
    else if (msg == "Contact")
        context->SendMailContact();
    else if (msg == "Store")
        OpenStorePage();
}

// The images mark "off", so each is shown on the negated flag: music playing means BGMOffImage is
// hidden.
void GameContext::SystemPopup::ShowSwitches() {
    ShowObject(context->BGMOffImage.Get(), !context->save->IsBGMPlay());
    ShowObject(context->EffectOffImage.Get(), !context->save->IsEffectPlay());
}

void GameContext::SystemPopup::FlipMusic() {
    auto& save = *context->save;
    save.SetIsBGMPlay(!save.IsBGMPlay());
    // Reads the flag back after the flip, so the music follows the new value at once.
    context->BgmSetting(save.IsBGMPlay());
    save.SaveAccount();
    ShowSwitches();
}

// Unlike FlipMusic, this makes no sound call: only the stored flag and its mark change.
void GameContext::SystemPopup::FlipEffects() {
    auto& save = *context->save;
    save.SetIsEffectPlay(!save.IsEffectPlay());
    save.SaveAccount();
    ShowSwitches();
}

void GameContext::SystemPopup::OpenStorePage() {
    context->Services().links.OpenURL("market://details?id=" + context->Services().info.storePackageId);
}

}  // namespace vestiqora
