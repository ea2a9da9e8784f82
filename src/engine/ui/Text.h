// A text element: the string it shows, its font, size, colour and how it
// sits in its rect.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
class LayoutReader;

class Text : public Cloneable<Text> {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    const std::shared_ptr<Font>& GetFont() const { return font; }
    void SetFont(std::shared_ptr<Font> value) { font = std::move(value); }
    int FontSize() const { return fontSize; }
    void SetFontSize(int value) { fontSize = value; }
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }

    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;  // times the font's line height
    bool wrap = true;          // break lines to fit the rect's width
    bool bestFit = false;      // shrink the size until the text fits the rect
    bool raycastTarget = false;

    // Layout fields: "text", "font" (resource name), "fontSize", "color",
    // "alignment", "lineSpacing", "wrap", "bestFit", "raycastTarget".
    void Read(LayoutReader& reader);

private:
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 32;
    glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
};

}  // namespace engine
