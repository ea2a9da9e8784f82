// The save-slot panel's page: the page number and the three slot panels,
// each showing its slot's thumbnail and delete control when the slot is
// saved, the empty sprite when it is free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LayoutReader;
}  // namespace engine

namespace vestiqora {

class SaveModePanel : public engine::Component {
public:
    using Ref = engine::Handle<engine::GameObject>;

    struct SaveModeInfo {
        Ref pageText;
        std::vector<Ref> savePanelArray;  // positions 0, 1, 2 of a page
    };

    // Page text "(currentPageIndex + 1)/maxPage", then the page's slots.
    void ShowCurrentPage(int32_t currentPageIndex, int32_t maxPage);
    void SetPanelInfo(int32_t page);

    // Layout fields: "pageText", "savePanelArray" (three paths), "emptySprite".
    void Read(engine::LayoutReader& reader);

    SaveModeInfo info;
    std::string emptySprite;
};

}  // namespace vestiqora
