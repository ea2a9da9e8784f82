// The AdMob adapter: banners, interstitials and rewarded videos by ad unit
// id; ads are requested with "npa" set from the user's consent.
#pragma once

#include <memory>
#include <vector>

#include "app/ads/AdEventRelay.h"
#include "app/ads/AdNetwork.h"
#include "platform/ads/AdSdk.h"

namespace vestiqora {

class AdManager;

class AdMob final : public AdNetwork {
public:
    class AdMobBanner;
    class AdMobInterstitial;
    class AdMobRewardVideo;

    AdMob(AdManager& manager, platform::AdSdk& sdk);
    ~AdMob() override;

    void Initialize(const AdNetworkSetting& setting) override;
    void SetGDPRConsent(bool isAgree) override { consentUser = isAgree; }

    // The extras of a request that carries the consent.
    platform::AdExtras ConsentExtras() const { return {{"npa", consentUser ? "0" : "1"}}; }

    bool consentUser = false;

private:
    void OnEvent(const platform::AdEvent& event);

    AdManager& manager;
    platform::AdSdk& sdk;
    std::vector<std::unique_ptr<AdMobBanner>> bannerSources;
    std::vector<std::unique_ptr<AdMobInterstitial>> interstitialSources;
    std::vector<std::unique_ptr<AdMobRewardVideo>> rewardSources;
    AdEventRelay relay;
};

}  // namespace vestiqora
