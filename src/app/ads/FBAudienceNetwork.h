// The Audience Network adapter: interstitials and rewarded videos by
// placement id, a new ad object for every load.
#pragma once

#include <memory>
#include <vector>

#include "app/ads/AdEventRelay.h"
#include "app/ads/AdNetwork.h"
#include "platform/ads/AdSdk.h"

namespace vestiqora {

class AdManager;

class FBAudienceNetwork final : public AdNetwork {
public:
    class FBAudienceNetworkInterstitial;
    class FBAudienceNetworkRewardVideo;

    FBAudienceNetwork(AdManager& manager, platform::AdSdk& sdk);
    ~FBAudienceNetwork() override;

    void Initialize(const AdNetworkSetting& setting) override;

private:
    void OnEvent(const platform::AdEvent& event);

    AdManager& manager;
    platform::AdSdk& sdk;
    std::vector<std::unique_ptr<FBAudienceNetworkInterstitial>> interstitialSources;
    std::vector<std::unique_ptr<FBAudienceNetworkRewardVideo>> rewardSources;
    AdEventRelay relay;
};

}  // namespace vestiqora
