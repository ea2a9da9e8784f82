#include "engine/ui/Canvas.h"

#include "engine/scene/LayoutReader.h"

namespace engine {

void Canvas::Read(LayoutReader& reader) {
    reader.Read("sortingOrder", sortingOrder);
    bool enabled = true;
    reader.Read("enabled", enabled);
    SetEnabled(enabled);
}

}  // namespace engine
