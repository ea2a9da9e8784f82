// One offer panel of the reward shop: banner, title, the watch button and
// the stamp slots, kept in step with the account's stamps.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class SpriteAtlas;
}  // namespace engine

namespace vestiqora {

class SaveData;
struct ShopItemDB;

class ShopItemPanel final : public engine::Component {
public:
    static constexpr const char* kWatchSprite = "Img_UI_ADwatch01";
    static constexpr const char* kStampSprite = "Img_UI_ADStamp01";

    // Finds its parts among the panel's children by name.
    ShopItemPanel(SaveData& save, std::shared_ptr<engine::SpriteAtlas> atlas);

    void Initialize(const ShopItemDB* item);
    void InitStampImages();
    // Counts beyond the panel's stamp images mark them all.
    void SetItemStampCount(int32_t count);
    void StateUpdate();

    const ShopItemDB* itemDB = nullptr;
    using Ref = engine::Handle<engine::GameObject>;
    Ref buyButton, itemImage, itemName, priceText, stamp;
    std::vector<Ref> couponImages;
    std::shared_ptr<engine::SpriteAtlas> uiAtlas;

protected:
    void Awake() override;

private:
    void FindParts();

    SaveData& save;
};

}  // namespace vestiqora
