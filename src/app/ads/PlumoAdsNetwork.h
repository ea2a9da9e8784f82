// The Plumo Ads adapter: interstitial and rewarded placements of one game
// id. The SDK loads placements by itself; the adapter only asks and shows.
#pragma once

#include <memory>
#include <vector>

#include "app/ads/AdEventRelay.h"
#include "app/ads/AdNetwork.h"
#include "platform/ads/AdSdk.h"

namespace vestiqora {

class AdManager;

class PlumoAdsNetwork final : public AdNetwork {
public:
    class PlumoInterstitial;
    class PlumoRewardVideo;

    PlumoAdsNetwork(AdManager& manager, platform::AdSdk& sdk);
    ~PlumoAdsNetwork() override;

    void Initialize(const AdNetworkSetting& setting) override;
    void SetGDPRConsent(bool isAgree) override;

private:
    void OnEvent(const platform::AdEvent& event);

    AdManager& manager;
    platform::AdSdk& sdk;
    std::vector<std::unique_ptr<PlumoInterstitial>> interstitialSources;
    std::vector<std::unique_ptr<PlumoRewardVideo>> rewardSources;
    AdEventRelay relay;
};

}  // namespace vestiqora
