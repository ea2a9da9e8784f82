/*
 * Fills one offer panel from a shop item and brings its stamps and watch button in line with the
 * save. FindParts looks up the child objects, Initialize binds the item and sets the banner, title
 * and stamp slots, and StateUpdate then marks stamps from the saved count. StateUpdate does
 * nothing until Initialize has been given an item. The watch button is only ever hidden here,
 * never shown again.
 */
#include "app/core/ShopItemPanel.h"

#include <algorithm>

#include "app/core/UiObjects.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/ShopItemDB.h"
#include "app/styledb/StyleDB.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/Image.h"

namespace vestiqora {

ShopItemPanel::ShopItemPanel(SaveData& saveData, std::shared_ptr<engine::SpriteAtlas> atlas)
    : uiAtlas(std::move(atlas)), save(saveData) {}

void ShopItemPanel::Awake() { FindParts(); }

// A panel made under a hidden canvas wakes only when it is shown, after its
// Initialize: whichever comes first finds the parts.
void ShopItemPanel::FindParts() {
    // Either part being set means the search has been done; a second pass would append every stamp
    // slot to couponImages again.
    if (buyButton || stamp) return;
    auto& panel = GetGameObject();
    buyButton = panel.Find("Buy Button");
    itemImage = panel.Find("Banner");
    itemName = panel.Find("Title");
    priceText = panel.Find("Price");
    stamp = panel.Find("Stamp");
    if (stamp)
        for (std::size_t i = 0; i < stamp->ChildCount(); ++i) couponImages.emplace_back(stamp->Child(i));
}

void ShopItemPanel::Initialize(const ShopItemDB* item) {
    FindParts();
    itemDB = item;
    if (!item) {
        engine::Logger::LogError("shop item DB is null");
        return;
    }
    if (auto* banner = itemImage ? itemImage->GetComponent<engine::Image>() : nullptr) {
        const std::string bannerName = "Banner/" + item->banner_name;
        auto texture = GetHost().Resources().Load<engine::Texture>(bannerName);
        if (!texture) engine::Logger::LogError("shop banner " + bannerName + " not found");
        banner->SetTexture(std::move(texture));
    }
    SetObjectText(itemName.Get(), StyleDB::GetStringByIndex(item->name_string_index));
    ShowObject(priceText.Get(), false);
    ShowObject(stamp.Get(), true);
    InitStampImages();
    if (auto* watch = buyButton ? buyButton->GetComponent<engine::Image>() : nullptr)
        watch->SetSprite(uiAtlas, kWatchSprite);
    // A purchased offer loses its button at once, without waiting for the first StateUpdate.
    if (save.IsPurchasedItem(item->purchase_code)) ShowObject(buyButton.Get(), false);
    GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void ShopItemPanel::InitStampImages() {
    if (!itemDB || itemDB->stamp_count <= 0) {
        ShowObject(stamp.Get(), false);
        return;
    }
    // With a stamp_count of 3 and five images, slots 0 to 2 are shown and 3 and 4 hidden; a larger
    // count than there are images shows them all.
    for (std::size_t i = 0; i < couponImages.size(); ++i)
        ShowObject(couponImages[i].Get(), static_cast<int32_t>(i) < itemDB->stamp_count);
}

void ShopItemPanel::SetItemStampCount(int32_t count) {
    // Clamped before the cast to an unsigned type, where a count of -1 would become a huge number;
    // with five images, 7 gives 5 and -1 gives 0.
    const auto marked =
        static_cast<std::size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(couponImages.size())));
    for (std::size_t i = 0; i < marked; ++i) {
        auto* coupon = couponImages[i].Get();
        if (!coupon) continue;
        if (auto* image = coupon->GetComponent<engine::Image>()) image->SetSprite(uiAtlas, kStampSprite);
        ShowObject(coupon->Child(0), true);
    }
    // Compares the unclamped count, so an offer of six stamps on a panel with five images keeps
    // its button until the sixth. Offers with another bonus type, such as the coin offers of type
    // 1, keep theirs.
    if (itemDB && count >= itemDB->stamp_count && itemDB->stamp_count > 0 && itemDB->bonus_item_type1 == 0 &&
        itemDB->package_index != -1)
        ShowObject(buyButton.Get(), false);
}

void ShopItemPanel::StateUpdate() {
    if (!itemDB) return;
    SetItemStampCount(save.GetItemStampCount(itemDB->index));
    if (save.IsPurchasedItem(itemDB->purchase_code)) ShowObject(buyButton.Get(), false);
}

}  // namespace vestiqora
