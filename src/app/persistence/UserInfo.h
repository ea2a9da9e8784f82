// The in-game coin display: shows the balance of SaveData in its text
// element whenever it is told the balance changed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class LayoutReader;
class Text;
}  // namespace engine

namespace vestiqora {

class UserInfo : public engine::Cloneable<UserInfo> {
public:
    engine::Handle<engine::Text> coinText;

    // coinText shows the balance in decimal; nothing changes while there is
    // no SaveData or no text element.
    void UpdateUserInfo();

    // Layout field: "coinText" (path of an object with a Text).
    void Read(engine::LayoutReader& reader);
    void RemapReferences(const engine::CloneMap& map) override { coinText.Remap(map); }
};

}  // namespace vestiqora
