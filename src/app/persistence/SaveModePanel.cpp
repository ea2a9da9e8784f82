/*
 * Draws one page of save slots from what SaveData has stored. Read has to bind the references
 * first; ShowCurrentPage then writes the page number and passes the zero-based page on to
 * SetPanelInfo, which asks SaveData about each slot. Nothing here notices a slot being saved or
 * removed, so the page shows that only when it is drawn again.
 */
#include "app/persistence/SaveModePanel.h"

#include <vector>

#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Image.h"

namespace vestiqora {

void SaveModePanel::Read(engine::LayoutReader& reader) {
    reader.Ref("pageText", info.pageText);
    reader.RefList("savePanelArray", info.savePanelArray);
    reader.Read("emptySprite", emptySprite);
}

void SaveModePanel::ShowCurrentPage(int32_t currentPageIndex, int32_t maxPage) {
    SetObjectText(info.pageText.Get(), std::to_string(currentPageIndex + 1) + "/" + std::to_string(maxPage));
    SetPanelInfo(currentPageIndex);
}

void SaveModePanel::SetPanelInfo(int32_t page) {
    auto* save = SaveData::Instance();
    for (int32_t i = 0; i < static_cast<int32_t>(info.savePanelArray.size()); ++i) {
        auto* panel = info.savePanelArray[static_cast<std::size_t>(i)].Get();
        if (!panel || panel->ChildCount() < 2) continue;
        auto* thumbnail = panel->Child(0);
        // Slots are numbered through the pages from 0: page 2, position 1 is slot 2 * 3 + 1 = 7.
        const int32_t slot = page * 3 + i;
        const bool saved = save && save->IsSlotSaved(slot);
        // The previous page's pictures are let go on every redraw.
        auto* picture = thumbnail->GetComponent<engine::Image>();
        if (picture) picture->SetTexture(saved ? save->SavedScreenShot(slot) : nullptr);
        if (saved) {
            // A saved slot without a readable picture hides its thumbnail but keeps the delete
            // control.
            thumbnail->SetActive(picture && picture->GetTexture());
            panel->Child(1)->SetActive(true);
        } else {
            if (auto* image = panel->GetComponent<engine::Image>())
                image->SetSprite(image->Atlas(), emptySprite);
            thumbnail->SetActive(false);
            panel->Child(1)->SetActive(false);
        }
    }
}

}  // namespace vestiqora
