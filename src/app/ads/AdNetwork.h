// One ad network as the manager creates it: it takes the user's consent and
// creates and registers its sources. The manager drives sources, never
// networks, so every other operation keeps its empty default.
#pragma once

#include "app/ads/AdSetting.h"

namespace vestiqora {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(const AdNetworkSetting&) {}
    virtual bool IsRewardVideoLoaded() { return false; }
    virtual void RequestRewardVideo() {}
    virtual void ShowRewardVideo() {}
    virtual void RequestBanner() {}
    virtual void StopBanner() {}
    virtual void RequestInterstitial() {}
    virtual void ShowInterstitial() {}
    virtual void SetGDPRConsent(bool) {}
};

}  // namespace vestiqora
