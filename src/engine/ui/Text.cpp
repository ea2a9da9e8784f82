#include "engine/ui/Text.h"

#include "engine/resources/ResourceStore.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Font.h"

namespace engine {

void Text::Read(LayoutReader& reader) {
    reader.Read("text", text);
    reader.Read("fontSize", fontSize);
    reader.Read("color", color);
    std::string fontName;
    reader.Read("font", fontName);
    if (fontName.empty()) return;
    font = reader.Resources().Load<Font>(fontName);
    if (!font) reader.Error("no font resource \"" + fontName + "\"");
}

}  // namespace engine
