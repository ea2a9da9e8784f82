/*
 * Fills a text element from its layout fields. Plain values go straight into the members, while
 * the alignment and the font arrive as names that are looked up here. A name that finds nothing is
 * reported through the reader.
 */
#include "engine/ui/Text.h"

#include "engine/runtime/ResourceStore.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Font.h"

namespace engine {

void Text::Read(LayoutReader& reader) {
    reader.Read("text", text);
    reader.Read("fontSize", fontSize);
    reader.Read("color", color);
    reader.Read("lineSpacing", lineSpacing);
    reader.Read("wrap", wrap);
    reader.Read("bestFit", bestFit);
    reader.Read("raycastTarget", raycastTarget);
    std::string anchorName;
    reader.Read("alignment", anchorName);
    // No name, or an unknown one, leaves the alignment as it was.
    if (!anchorName.empty()) {
        if (auto anchor = ParseTextAnchor(anchorName))
            alignment = *anchor;
        else
            reader.Error("alignment: no such anchor \"" + anchorName + "\"");
    }
    std::string fontName;
    reader.Read("font", fontName);
    // Nothing may follow the font, as this leaves early when no font is named and keeps the
    // current one. A failed load instead leaves the font null.
    if (fontName.empty()) return;
    font = reader.Resources().Load<Font>(fontName);
    if (!font) reader.Error("no font resource \"" + fontName + "\"");
}

}  // namespace engine
