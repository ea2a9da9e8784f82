// Shows which button of a group was pressed: the pressed one gets its
// pressed sprite, every other one its deselected sprite.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LayoutReader;
class SpriteAtlas;
}  // namespace engine

namespace vestiqora {

class ButtonGroupImage : public engine::Cloneable<ButtonGroupImage> {
public:
    void OnButtonClicked(std::string_view name);
    // "OnButtonClicked" with the button's name.
    bool Invoke(std::string_view method, const engine::UiArgument& argument) override;

    // Layout fields: "uiAtlas", "buttons" (paths), "pressedSpriteNames", "deselectedSpriteNames".
    void Read(engine::LayoutReader& reader);
    void RemapReferences(const engine::CloneMap& map) override;

    std::shared_ptr<engine::SpriteAtlas> uiAtlas;
    std::vector<engine::Handle<engine::GameObject>> buttons;
    std::vector<std::string> pressedSpriteNames;
    std::vector<std::string> deselectedSpriteNames;
};

}  // namespace vestiqora
