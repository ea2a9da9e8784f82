// A scroll view: its object's rect is the view, the content moves inside it
// along the scrolling axes as a finger drags, never leaving a gap at either
// end (content smaller than the view sits at its top left). Content that is
// out of bounds after it changed (a list emptied) eases back in.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class LayoutReader;
class RectTransform;

class ScrollRect : public Cloneable<ScrollRect> {
public:
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    float elasticity = 0.1f;  // seconds, about, that content out of bounds takes to ease back; 0 snaps

    // Moves the content by a drag of that many screen pixels, kept in bounds.
    void Drag(glm::vec2 pixels);

    // Layout fields: "content" (path), "horizontal", "vertical", "elasticity".
    void Read(LayoutReader& reader);
    void RemapReferences(const CloneMap& map) override { content.Remap(map); }

protected:
    void LateUpdate() override;

private:
    // The pixels the content may move by, nearest to wanted, to stay in bounds.
    glm::vec2 Allowed(glm::vec2 wanted) const;
    void MoveContent(glm::vec2 pixels);
};

}  // namespace engine
