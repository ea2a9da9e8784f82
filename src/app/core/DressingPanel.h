// The dressing screen's lists and what they remember between taps: the
// sub-category buttons, the item buttons and the one marked, the
// sub-category shown, whether the make-up framing is on, and the pool of
// item buttons. The context owns one and hands its dressing operations to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace vestiqora {

class GameContext;
class ObjectPool;

class DressingPanel {
public:
    explicit DressingPanel(GameContext& context);
    DressingPanel(const DressingPanel&) = delete;
    DressingPanel& operator=(const DressingPanel&) = delete;

    void HandleMainCategory(const std::string& itemType);
    void SetSubCategory(const std::vector<std::string>& itemTypes);
    void HandleSubCategory(const std::string& category);
    // buy_type and price are accepted and not used: every item is usable.
    void MakeItemButton(const std::string& itemType, int32_t itemIndex, const std::string& icon_name,
                        int32_t buy_type, int32_t price);
    void SetSelectItemButton(engine::GameObject* target);
    // Marks the button of what is worn now in the shown list, and only that
    // one (after the whole outfit changed under the list).
    void MarkWornItemAgain();

    std::vector<engine::Handle<engine::GameObject>> subCategoryButtons;
    std::vector<engine::Handle<engine::GameObject>> itemButtons;
    // The sub-category whose list is shown.
    std::string itemCategoryFilter;
    bool isExitFromMakeUpMode = false;
    // The marked item button.
    engine::Handle<engine::GameObject> prevTarget;
    engine::Handle<ObjectPool> equipItemButtonPool;

private:
    engine::GameObject* MakeSubCategoryButton(const std::string& type);
    void ClearItemButtons();
    void MakeExpressionButtons();
    void MakeEyeballButtons();
    void MakeItemButtons(const std::string& category);
    void MarkWornItemButton(const std::string& category);

    GameContext& context;
};

}  // namespace vestiqora
