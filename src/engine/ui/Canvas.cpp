/*
 * Computes the scale from canvas units to screen pixels, finds the canvases an object belongs to
 * by walking up its parents, and reads the canvas settings from a layout.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace engine {

// Blending the two axes' scales in log space keeps the blend symmetric:
// halfway between 2x and 0.5x is 1x.
float Canvas::ScaleFor(glm::vec2 screenSize) const {
    // Both sizes must be positive for the logarithm. A 2160x1920 screen against 1080x1920 gives 1
    // and 0; a match of 0.5 then gives a scale of 2^0.5, about 1.41.
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent())
        if (auto* canvas = at->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

// Walks to the root instead of stopping at the nearest canvas, since one disabled canvas further
// up hides the whole tree below it.
bool Canvas::InEnabledCanvas(const GameObject& object) {
    bool underCanvas = false;
    for (const GameObject* at = &object; at; at = at->Parent())
        if (const auto* canvas = at->GetComponent<Canvas>()) {
            if (!canvas->Enabled()) return false;
            underCanvas = true;
        }
    return underCanvas;
}

void Canvas::Read(LayoutReader& reader) {
    reader.Read("sortingOrder", sortingOrder);
    reader.Read("referenceResolution", referenceResolution);
    reader.Read("matchWidthOrHeight", matchWidthOrHeight);
    bool enabled = true;
    reader.Read("enabled", enabled);
    SetEnabled(enabled);
}

}  // namespace engine
