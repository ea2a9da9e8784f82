// The AppLovin adapter: interstitials by zone and rewarded interstitials of
// the default zone. Its events arrive as texts at the manager's event sink.
#pragma once

#include <memory>
#include <vector>

#include "app/ads/AdEventRelay.h"
#include "app/ads/AdNetwork.h"
#include "platform/ads/AdSdk.h"

namespace vestiqora {

class AdManager;

class AppLovinNetwork final : public AdNetwork {
public:
    class AppLovinInterstitial;
    class AppLovinRewardVideo;

    AppLovinNetwork(AdManager& manager, platform::AdSdk& sdk);
    ~AppLovinNetwork() override;

    void Initialize(const AdNetworkSetting& setting) override;
    void SetGDPRConsent(bool isAgree) override;

    bool consentUser = false;

private:
    // Texts of the manager's last show go to its event sink; those of an
    // earlier show are dropped, as they would pay the wrong show.
    void OnEvent(const platform::AdEvent& event);

    AdManager& manager;
    platform::AdSdk& sdk;
    std::vector<std::unique_ptr<AppLovinInterstitial>> interstitialSources;
    std::vector<std::unique_ptr<AppLovinRewardVideo>> rewardSources;
    AdEventRelay relay;
};

}  // namespace vestiqora
