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
}  // namespace engine

namespace vestiqora {

engine::RectTransform& Place(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
void Fill(engine::GameObject& object, const glm::vec4& color);
void Label(engine::GameObject& object, const std::string& text, int size, const glm::vec4& color,
           const std::shared_ptr<engine::Font>& font);

}  // namespace vestiqora
