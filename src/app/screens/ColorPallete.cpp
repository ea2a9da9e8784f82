/*
 * Opens the colour panel over the hidden play UI and routes the picker's colour changes to the
 * context for as long as the screen is open. The target the messages pick lives in the context, so
 * the colour handling there and the swatch marking here read the same value. Enter hooks the
 * picker and Exit unhooks it.
 */
#include "app/screens/ColorPallete.h"

#include <algorithm>

#include "app/core/ColorPicker.h"
#include "app/core/UiObjects.h"
#include "app/model/HtmlColor.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"

namespace vestiqora {

GameContext::ColorPallete::ColorPallete(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::ColorPallete),
             std::string(UIStateName(UIState::ColorPallete))) {
    // This screen sets the default target only here; Enter leaves it alone, so a reopened palette
    // keeps the target chosen last.
    owner.currentColorTarget = ColorChangeTarget::Hair1;
}

void GameContext::ColorPallete::Enter() {
    Screen::Enter();
    ShowObject(context->colorPanel.Get(), true);
    if (auto* picker = Picker()) {
        auto* owner = context;
        picker->onColorChanged = [owner](const glm::vec4& color) { owner->ColorChanged(color); };
        ColourPaletteButtons(*picker);
    }
    MarkCurrentSwatch();
    context->ShowPlayUI(false);
}

void GameContext::ColorPallete::Exit() {
    Screen::Exit();
    ShowObject(context->colorPanel.Get(), false);
    // Without this the picker would keep calling the context after the panel has closed.
    if (auto* picker = Picker()) picker->onColorChanged = nullptr;
    context->ShowPlayUI(true);
}

void GameContext::ColorPallete::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    if (msg == "Hair1")
        context->currentColorTarget = ColorChangeTarget::Hair1;
    else if (msg == "Hair2")
        context->currentColorTarget = ColorChangeTarget::Hair2;
    else if (msg == "Eyebrow")
        context->currentColorTarget = ColorChangeTarget::Eyebrow;
    else if (msg == "Exit" || msg == "BackButton")
        context->SetState(UIState::Play);
    if (msg == "Hair1" || msg == "Hair2" || msg == "Eyebrow") MarkCurrentSwatch();
}

void GameContext::ColorPallete::MarkCurrentSwatch() {
    auto* picker = Picker();
    if (!picker || !context->save) return;
    // Both hair targets share one palette index; only the eyebrows have their own.
    const int32_t index = context->currentColorTarget == ColorChangeTarget::Eyebrow
                              ? context->save->BrowPaletteIndex()
                              : context->save->HairPaletteIndex();
    // A negative index means no palette to mark, so the picker gets one past its last button: with
    // 8 buttons that is 8, which matches none of 0 to 7.
    picker->MarkCurrent(index < 0 ? picker->ToggleCount() : static_cast<std::size_t>(index));
}

ColorPicker* GameContext::ColorPallete::Picker() const {
    return context->colorPicker ? context->colorPicker->GetComponent<ColorPicker>() : nullptr;
}

// Palette i colours button i, as far as the picker has buttons.
void GameContext::ColorPallete::ColourPaletteButtons(ColorPicker& picker) {
    const auto* palettes = StyleDB::Pallets();
    if (!palettes) return;
    // With 10 palettes and 8 buttons only 8 are coloured; with 5 palettes the last 3 buttons keep
    // their colour.
    const std::size_t count = std::min(palettes->size(), picker.ToggleCount());
    for (std::size_t i = 0; i < count; ++i)
        picker.SetToggleColor(i, ParseHtmlColor((*palettes)[i].ui_color).value_or(kUnparsedColor));
}

}  // namespace vestiqora
