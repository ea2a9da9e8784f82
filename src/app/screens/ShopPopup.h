// The reward shop (id 8): the "ad" offers of the style tables, one panel
// each, watched as rewarded videos.
#pragma once

#include <vector>

#include "app/core/GameContext.h"
#include "engine/scene/Handle.h"

namespace vestiqora {

class ShopItemPanel;

class GameContext::ShopPopup final : public GameContext::Screen {
public:
    // The offer the shop never lists.
    static constexpr int32_t kHiddenOffer = 2;

    explicit ShopPopup(GameContext& context);

    void Enter() override;
    void Exit() override;
    void HandleMessage(const std::string& msg) override;
    void UpdateItemUI();

    // The offers listed, in display order.
    static std::vector<const ShopItemDB*> RewardOffers();

    std::vector<const ShopItemDB*> sellItems;
    std::vector<engine::Handle<ShopItemPanel>> shopItems;
};

}  // namespace vestiqora
