/*
 * Keeps three lists in step by index: button i shows either pressed name i or deselected name i
 * from one atlas. A click arrives through Invoke with the button's name and repaints the whole
 * group, so no earlier choice has to be remembered.
 */
#include "app/core/ButtonGroupImage.h"

#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"

namespace vestiqora {

void ButtonGroupImage::OnButtonClicked(std::string_view name) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        auto* image = buttons[i]->GetComponent<engine::Image>();
        if (!image) continue;
        // Compared by object name: buttons sharing a name all show as pressed, and an unknown name
        // leaves the whole group deselected.
        const bool pressed = buttons[i]->Name() == name;
        const auto& names = pressed ? pressedSpriteNames : deselectedSpriteNames;
        if (i < names.size()) image->SetSprite(uiAtlas, names[i]);
    }
}

bool ButtonGroupImage::Invoke(std::string_view method, const engine::UiArgument& argument) {
    if (method != "OnButtonClicked") return false;
    OnButtonClicked(engine::ArgumentText(argument));
    return true;
}

void ButtonGroupImage::Read(engine::LayoutReader& reader) {
    std::string atlasName;
    reader.Read("uiAtlas", atlasName);
    if (!atlasName.empty()) {
        uiAtlas = reader.Resources().Load<engine::SpriteAtlas>(atlasName);
        if (!uiAtlas) reader.Error("no sprite atlas \"" + atlasName + "\"");
    }
    reader.RefList("buttons", buttons);
    reader.Read("pressedSpriteNames", pressedSpriteNames);
    reader.Read("deselectedSpriteNames", deselectedSpriteNames);
    // A mismatch is only reported and the lists are kept; OnButtonClicked then skips the buttons
    // whose index has no sprite name.
    if (pressedSpriteNames.size() != buttons.size() || deselectedSpriteNames.size() != buttons.size())
        reader.Error("buttons, pressedSpriteNames and deselectedSpriteNames must have the same length");
}

void ButtonGroupImage::RemapReferences(const engine::CloneMap& map) {
    // Turns the copied handles towards the clone's own buttons, so that a cloned group does not
    // repaint the original's.
    for (auto& button : buttons) button.Remap(map);
}

}  // namespace vestiqora
