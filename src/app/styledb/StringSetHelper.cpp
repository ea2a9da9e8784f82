/*
 * Looks its string up in StyleDB anew at each enabling, in the language then set, and does nothing
 * without a Text component.
 */
#include "app/styledb/StringSetHelper.h"

#include "app/styledb/StyleDB.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Text.h"

namespace vestiqora {

void StringSetHelper::Read(engine::LayoutReader& reader) { reader.Read("stringDBIndex", stringDBIndex); }

void StringSetHelper::OnEnable() {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(StyleDB::GetStringByIndex(stringDBIndex));
}

}  // namespace vestiqora
