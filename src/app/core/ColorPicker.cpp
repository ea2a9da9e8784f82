/*
 * Treats the toggles below the picker as the palette, looked up afresh on each call, so an index
 * follows the current hierarchy order. A user's press goes through the listeners set in Awake to
 * Pick, which raises the event; MarkCurrent changes the same state silently.
 */
#include "app/core/ColorPicker.h"

#include "app/core/UiObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace vestiqora {
namespace {

engine::Image* ToggleImage(const engine::Toggle& toggle) { return toggle.GetComponent<engine::Image>(); }

}  // namespace

std::vector<engine::Toggle*> ColorPicker::Toggles() const {
    return GetGameObject().GetComponentsInChildren<engine::Toggle>(true);
}

std::size_t ColorPicker::ToggleCount() const { return Toggles().size(); }

void ColorPicker::SetToggleColor(std::size_t index, const glm::vec4& color) {
    const auto toggles = Toggles();
    if (index >= toggles.size()) return;
    if (auto* image = ToggleImage(*toggles[index])) image->SetColor(color);
}

void ColorPicker::SetPreviewColor(const glm::vec4& color) {
    if (!colorPreview.empty()) SetObjectColor(colorPreview.front().Get(), color);
}

void ColorPicker::MarkCurrent(std::size_t index) {
    const auto toggles = Toggles();
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (i != index) toggles[i]->SetIsOn(false, false);
    if (index >= toggles.size()) return;
    // The second false keeps the toggle listeners quiet, so marking a colour does not come back as
    // a pick.
    toggles[index]->SetIsOn(true, false);
    if (const auto* image = ToggleImage(*toggles[index])) {
        currentColor = image->Color();
        SetPreviewColor(currentColor);
    }
}

void ColorPicker::Read(engine::LayoutReader& reader) { reader.RefList("colorPreview", colorPreview); }

void ColorPicker::Awake() {
    for (auto* toggle : Toggles()) {
        // The listener holds a handle and not the raw pointer, so a toggle destroyed meanwhile is
        // skipped. Toggles added after Awake get no listener.
        const engine::Handle<engine::Toggle> handle(toggle);
        toggle->onValueChanged.AddListener([this, handle](bool isOn) {
            if (isOn && handle) Pick(*handle);
        });
    }
}

void ColorPicker::Pick(engine::Toggle& toggle) {
    // The image's colour is the only source. A toggle without an image raises the event with the
    // previous colour, and the preview is left to the listener.
    if (const auto* image = ToggleImage(toggle)) currentColor = image->Color();
    if (onColorChanged) onColorChanged(currentColor);
}

}  // namespace vestiqora
