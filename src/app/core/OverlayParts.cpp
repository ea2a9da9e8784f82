/*
 * Turns bare objects into overlay pieces by adding one UI component per call and setting its
 * values. Place gives an object its rect, and Skin, Fill or Label gives it something to draw.
 */
#include "app/core/OverlayParts.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace vestiqora {

using engine::GameObject;

engine::RectTransform& Place(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                             glm::vec2 position, glm::vec2 size) {
    // Adds a new rect rather than looking for an existing one, so call it once per object.
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

void Skin(GameObject& object, const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::string& sprite,
          const glm::vec4& fallback) {
    auto& image = object.AddComponent<engine::Image>();
    // The fallback replaces the sprite and does not tint it: when the sprite is found, the colour
    // is never applied.
    if (!atlas || !atlas->GetSprite(sprite)) return image.SetColor(fallback);
    image.SetSprite(atlas, sprite);
    // Slicing keeps the sprite's borders undistorted when one image serves rects of different
    // sizes.
    image.type = engine::Image::Type::Sliced;
}

void Fill(GameObject& object, const glm::vec4& color) {
    object.AddComponent<engine::Image>().SetColor(color);
}

void Label(GameObject& object, const std::string& text, int size, const glm::vec4& color,
           const std::shared_ptr<engine::Font>& font) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetFont(font);
}

}  // namespace vestiqora
