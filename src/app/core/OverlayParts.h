// Pieces of the app's own overlays (the alert, the sign-in sheet), drawn in
// the UI tree over every canvas: placed rects, filled panels and labels.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Font;
class GameObject;
class RectTransform;
class SpriteAtlas;
}  // namespace engine

namespace vestiqora {

engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
void Fill(engine::GameObject& object, const glm::vec4& color);
// A sliced sprite of the app's atlas (the look of its own dialogs), or the
// colour when the atlas or the sprite is missing.
void Skin(engine::GameObject& object, const std::shared_ptr<engine::SpriteAtlas>& atlas,
          const std::string& sprite, const glm::vec4& fallback);
void Label(engine::GameObject& object, const std::string& text, int size, const glm::vec4& color,
           const std::shared_ptr<engine::Font>& font);

}  // namespace vestiqora
