// The colour picker of the palette screen: a row of colour toggles, each
// showing its colour in its image, and a preview swatch. Pressing a toggle
// makes its colour the current one and raises the colour-changed event.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LayoutReader;
class Toggle;
}  // namespace engine

namespace vestiqora {

class ColorPicker : public engine::Component {
public:
    // The colour-changed event; its one listener is the palette screen's.
    std::function<void(const glm::vec4&)> onColorChanged;

    // The toggles are every Toggle below the picker, in hierarchy order.
    std::size_t ToggleCount() const;
    void SetToggleColor(std::size_t index, const glm::vec4& color);
    const glm::vec4& CurrentColor() const { return currentColor; }
    // The first swatch of the preview group shows the colour.
    void SetPreviewColor(const glm::vec4& color);
    // Rings the toggle at index (the colour in use) and no other, and shows
    // its colour in the preview, without raising the event; an index past
    // the toggles rings none.
    void MarkCurrent(std::size_t index);

    // Layout field: "colorPreview" (list of paths).
    void Read(engine::LayoutReader& reader);

    std::vector<engine::Handle<engine::GameObject>> colorPreview;

protected:
    void Awake() override;

private:
    std::vector<engine::Toggle*> Toggles() const;
    void Pick(engine::Toggle& toggle);

    glm::vec4 currentColor{1.0f};
};

}  // namespace vestiqora
