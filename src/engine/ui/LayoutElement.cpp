/*
 * Fills the size overrides and the ignore flag from layout fields; LayoutSizes::Of later takes a
 * size below zero as unset and zero as set.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/LayoutReader.h"

namespace engine {

void LayoutElement::Read(LayoutReader& reader) {
    reader.Read("ignoreLayout", ignoreLayout);
    reader.Read("minWidth", minWidth);
    reader.Read("minHeight", minHeight);
    reader.Read("preferredWidth", preferredWidth);
    reader.Read("preferredHeight", preferredHeight);
    reader.Read("flexibleWidth", flexibleWidth);
    reader.Read("flexibleHeight", flexibleHeight);
}

}  // namespace engine
