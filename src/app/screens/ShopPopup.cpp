/*
 * Builds the list of reward offers afresh on each visit. Enter picks the offers from the style
 * database, clones the template once for each and wires its buy button to the context; Exit
 * destroys the clones. The offers are pointers into the database's list, which must stay in place
 * while panels and button callbacks use them.
 */
#include "app/screens/ShopPopup.h"

#include <algorithm>

#include "app/core/ShopItemPanel.h"
#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/ShopItemDB.h"
#include "app/styledb/StyleDB.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/Button.h"

namespace vestiqora {

GameContext::ShopPopup::ShopPopup(GameContext& owner)
    : Screen(owner, static_cast<int32_t>(UIState::ShopPopup), std::string(UIStateName(UIState::ShopPopup))) {}

std::vector<const ShopItemDB*> GameContext::ShopPopup::RewardOffers() {
    std::vector<const ShopItemDB*> offers;
    if (const auto* list = StyleDB::ShopItemList())
        for (const auto& item : *list)
            if (item.type == "ad" && item.index != kHiddenOffer) offers.push_back(&item);
    // Stable, so offers with equal order keep their database order: orders 2, 1, 2 become 1, then
    // the first 2, then the second.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const ShopItemDB* a, const ShopItemDB* b) { return a->order < b->order; });
    return offers;
}

void GameContext::ShopPopup::Enter() {
    Screen::Enter();
    // Drops the offer selected earlier, so a visit starts with none.
    context->CurrentItemDB = nullptr;
    ShowObject(context->shopMain.Get(), true);
    context->ShowPlayUI(false);
    sellItems = RewardOffers();
    auto* templateObject = context->shopItemTemplate.Get();
    auto* content = context->shopContent.Get();
    // The shop is already showing here, so without a template or container it opens empty and can
    // still be left.
    if (!templateObject || !content) return;
    auto& host = context->GetHost();
    for (const auto* item : sellItems) {
        auto* object = host.Instantiate(*templateObject, content);
        // Named after its offer, so a script can tap "Offer3/Buy Button".
        object->SetName("Offer" + std::to_string(item->index));
        object->SetActive(true);
        auto& panel = object->AddComponent<ShopItemPanel>(*context->save, context->uiAtlas);
        panel.Initialize(item);
        panel.SetItemStampCount(context->save->GetItemStampCount(item->index));
        if (auto* buy = object->Find("Buy Button"))
            if (auto* button = buy->GetComponent<engine::Button>()) {
                // The listener copies the context and offer pointers, so it depends on neither
                // this screen nor the loop's variables.
                auto* owner = context;
                button->onClick.AddListener([owner, item] { owner->ShopItemClicked(*item); });
            }
        object->GetTransform().SetLocalScale(glm::vec3(1.0f));
        shopItems.emplace_back(&panel);
    }
}

void GameContext::ShopPopup::Exit() {
    Screen::Exit();
    ShowObject(context->shopMain.Get(), false);
    // Without this the next Enter would add a second set of clones; handles whose panel is already
    // gone are skipped.
    for (auto& panel : shopItems)
        if (panel) context->GetHost().Destroy(&panel->GetGameObject());
    shopItems.clear();
    context->ShowPlayUI(true);
}

void GameContext::ShopPopup::HandleMessage(const std::string& msg) {
    Screen::HandleMessage(msg);
    if (msg == "Exit" || msg == "BackButton") context->SetState(UIState::Play);
}

void GameContext::ShopPopup::UpdateItemUI() {
    for (auto& panel : shopItems)
        if (panel) panel->StateUpdate();
}

}  // namespace vestiqora
