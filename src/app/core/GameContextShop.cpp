// GameContext: the reward shop's videos. A reward belongs to its show: the
// callback handed to the ad manager carries the show's number, and only the
// first result of the running show counts. Networks report more than once
// per show, late, or not at all; none of that may pay twice or lock the shop.
#include "app/ads/AdManager.h"
#include "app/core/GameContext.h"
#include "app/persistence/SaveData.h"
#include "app/screens/ShopPopup.h"
#include "app/styledb/ShopItemDB.h"
#include "app/styledb/StringFormat.h"
#include "app/styledb/StyleDB.h"
#include "engine/runtime/Logger.h"
#include "platform/network/NetworkReachability.h"

namespace vestiqora {
namespace {

using engine::Logger;

constexpr int32_t kNoVideo = 6;
constexpr int32_t kStampsComplete = 18;
constexpr int32_t kStampAdded = 19;
constexpr int32_t kCoinsGranted = 34;

}  // namespace

// Starts a video for the clicked offer, or shows the no-video message when the network, the ad
// manager or a loaded video is lacking. The offer is held by address, so item must outlive the
// show.
void GameContext::ShopItemClicked(const ShopItemDB& item) {
    Logger::Log("Item Clicked : " + std::to_string(item.index));
    // A set CurrentItemDB means an offer is still running, so a second tap does nothing until it
    // is cleared.
    if (CurrentItemDB || CurrentStateName != UIStateName(UIState::ShopPopup)) return;
    if (save->IsUnlockedItem(item.index)) return;
    CurrentItemDB = &item;
    auto* ads = AdManager::Instance();
    const bool online = services.reachability.InternetReachability() != platform::Reachability::NotReachable;
    if (online && ads && ads->IsRewardVideoLoaded()) {
        const auto show = ++lastRewardShow;
        // Set before the ad call, so that a result reported from inside ShowRewardVideo already
        // matches; 0 means that no show is running.
        rewardShow = show;
        StartCoroutine(RewardShowTimeout(show));
        ads->ShowRewardVideo([this, show, guard = std::weak_ptr<int>(rewardCallbackGuard)](bool complete) {
            // The guard is tested before any use of this: once the guard object is gone, a late
            // report is dropped.
            if (!guard.expired()) RewardVideoResult(show, complete);
        });
        return;
    }
    CurrentItemDB = nullptr;
    MessagePopup(
        kNoVideo, [this] { CloseMessagePopup(); }, nullptr);
}

void GameContext::RewardVideoResult(std::uint64_t show, bool IsComplete) {
    // If show 3 timed out and show 4 is running, a late result of 3 fails this test and cannot
    // settle show 4.
    if (show != rewardShow) {
        Logger::Log(
            "RewardVideoResult : ignored a result of show " + std::to_string(show) +
            (rewardShow ? " during show " + std::to_string(rewardShow) : std::string(", no show running")));
        return;
    }
    Logger::Log("RewardVideoResult : show " + std::to_string(show) +
                (IsComplete ? " completed" : " not completed"));
    RewardVideoResult(IsComplete);
}

void GameContext::RewardVideoResult(bool IsComplete) {
    // Both marks are cleared before anything is paid, so a repeated report of the same show no
    // longer matches, and the shop takes clicks again even when the video was not completed.
    rewardShow = 0;
    const auto* item = CurrentItemDB;
    CurrentItemDB = nullptr;
    if (!item) {
        Logger::Log("RewardVideoResult : no offer is running; ignored");
        return;
    }
    if (!IsComplete) return;
    const auto close = [this] { CloseMessagePopup(); };
    if (item->bonus_item_type1 == 1) {
        if (item->bonus_item_amount1 <= 0) return;
        save->SetCoin(save->Coin() + item->bonus_item_amount1);
        UpdateUserInfoUI();
        MessagePopup(FormatString(StyleDB::GetStringByIndex(kCoinsGranted),
                                  {std::to_string(item->bonus_item_amount1)}),
                     close, nullptr);
        return;
    }
    if (item->package_index == -1) return;
    save->IncreaseItemStampCount(item->index);
    // Asked after the stamp is added, so that the stamp just earned counts towards the unlock.
    if (save->IsUnlockedItem(item->index)) {
        PlayEffect(SoundCase::GetItem);
        save->PurchasedItem(item->purchase_code, true);
        MessagePopup(kStampsComplete, close, nullptr);
        save->SaveAccount();
    } else {
        save->SaveAccount();
        MessagePopup(kStampAdded, close, nullptr);
    }
    // The panels are refreshed only while the shop is the current screen; the stamp is saved
    // either way.
    if (CurrentStateName == UIStateName(UIState::ShopPopup))
        if (auto* shop = dynamic_cast<GameContext::ShopPopup*>(
                stateManager->GetState(static_cast<int32_t>(UIState::ShopPopup))))
            shop->UpdateItemUI();
}

// A show that never reports would hold the shop for good.
engine::Routine GameContext::RewardShowTimeout(std::uint64_t show) {
    co_await engine::Seconds{kRewardShowTimeout};
    // The show was settled in the meantime, or a newer one is running: this timer has no say over
    // it.
    if (rewardShow != show) co_return;
    Logger::LogWarning("RewardVideoResult : show " + std::to_string(show) +
                       " never reported; the shop is free again");
    // With 0 here a report that arrives after the timeout is ignored, so the timed-out show pays
    // nothing.
    rewardShow = 0;
    CurrentItemDB = nullptr;
    MessagePopup(
        kNoVideo, [this] { CloseMessagePopup(); }, nullptr);
}

}  // namespace vestiqora
