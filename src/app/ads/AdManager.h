// The ad manager on the "GameContext" object: it creates one adapter per
// network of the ad settings, keeps the sources they register, one list per
// ad kind, and picks the source that shows a rewarded video or an
// interstitial. Callers ask the manager, never a network.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ads/AdNetwork.h"
#include "app/ads/AdSetting.h"
#include "app/ads/BannerBase.h"
#include "app/ads/InterstitialBase.h"
#include "app/ads/RewardVideoBase.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "platform/http/HttpClient.h"

namespace platform {
class AdSdks;
}

namespace vestiqora {

class AdManager final : public engine::Component {
public:
    using ResultCallback = RewardVideoBase::ResultCallback;

    // sdks may be nullptr: the app then runs without ad networks.
    explicit AdManager(platform::AdSdks* sdks);
    ~AdManager() override;

    static AdManager* Instance() { return _instance; }
    // The callback of the last ShowRewardVideo; the AppLovin events call it.
    static const ResultCallback& RewardVideoResult() { return _resultCallback; }
    static void SetRewardVideoResult(ResultCallback callback) { _resultCallback = std::move(callback); }

    void InitAdManager(const AdSetting& adSetting);
    void StartAdManager() {}
    void SetGDPRConsent(bool isAgree);

    void Regist(BannerBase* banner) { banners.push_back(banner); }
    void Regist(InterstitialBase* interstitial) { interstitials.push_back(interstitial); }
    void Regist(RewardVideoBase* reward) { rewards.push_back(reward); }

    bool IsRewardVideoLoaded();
    // Does nothing, and never calls resultCallback, when no source has a video.
    void ShowRewardVideo(ResultCallback resultCallback);
    void RequestRewardBasedVideo();
    void ShowInterstitial();
    void RequestInterstitial();
    void RequestBanner() {}
    void StopBanner();

    // AppLovin reports every event as a text to this object.
    void onAppLovinEventReceived(const std::string& eventText);

    // The source the last ShowRewardVideo showed (nullptr: none yet).
    const RewardVideoBase* LastShown() const { return lastShown; }

    // How the adapters hand SDK events to the main thread.
    platform::MainThreadPoster Poster();

    bool timeToShowInterstitial = false;
    int32_t interstitialDelay = 0, rewardVideoDelay = 0, bannerRollDelay = 0;
    bool consentUser = false;
    std::vector<std::unique_ptr<AdNetwork>> adNetworks;
    std::vector<BannerBase*> banners;
    std::vector<InterstitialBase*> interstitials;
    std::vector<RewardVideoBase*> rewards;
    int32_t rewardIndex = 0;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void createNetwork(const AdNetworkSetting& adSetting);
    RewardVideoBase* CurrentReward();
    InterstitialBase* CurrentInterstitial();
    engine::Routine InterstitialDelayRoutine();

    platform::AdSdks* sdks;
    const RewardVideoBase* lastShown = nullptr;
    static AdManager* _instance;
    static ResultCallback _resultCallback;
};

}  // namespace vestiqora
