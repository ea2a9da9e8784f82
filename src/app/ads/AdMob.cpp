/*
 * Adapts one AdMob SDK object to the manager's banner, interstitial and reward sources. Initialize
 * creates a source per ad unit and registers it; from then on the manager calls the sources
 * directly, and they call the SDK with their own appID. Events come back the other way: the relay
 * moves them to the main thread, and OnEvent hands them to the sources by format. Banner and
 * rewarded loads carry the consent extras as they stand at the time of the load.
 */
#include "app/ads/AdMob.h"

#include "app/ads/AdManager.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;
using platform::AdEventType;
using platform::AdFormat;

// Unlike the other two kinds, a banner does not load on Initialize; nothing is fetched until
// Request.
class AdMob::AdMobBanner final : public BannerBase {
public:
    AdMobBanner(AdMob& network) : adMob(network) {}
    void Initialize(const AdSource& source) override { appID = source.appid; }
    void Request() override {
        Logger::Log("Request Banner");
        // The previous banner of this ad unit is destroyed before a new one is loaded under the
        // same id.
        if (bannerView) adMob.sdk.Destroy(AdFormat::Banner, appID);
        bannerView = true;
        adMob.sdk.Load(AdFormat::Banner, appID, adMob.ConsentExtras());
    }
    void Show() override {
        if (bannerView) adMob.sdk.Show(AdFormat::Banner, appID);
    }
    void Stop() override {
        Logger::Log("stop Banner");
        if (bannerView) adMob.sdk.Destroy(AdFormat::Banner, appID);
        bannerView = false;
    }

private:
    AdMob& adMob;
    // True from Request until Stop. It says that a banner was asked for, not that an ad has
    // arrived.
    bool bannerView = false;
};

class AdMob::AdMobInterstitial final : public InterstitialBase {
public:
    AdMobInterstitial(AdMob& network) : adMob(network) {}
    void Initialize(const AdSource& source) override {
        appID = source.appid;
        // Loads at once, so appID has to be set first.
        Request();
    }
    void Request() override {
        if (interstitial) adMob.sdk.Destroy(AdFormat::Interstitial, appID);
        interstitial = true;
        adMob.sdk.Load(AdFormat::Interstitial, appID, {});
    }
    bool IsInterstitialLoaded() override { return adMob.sdk.IsReady(AdFormat::Interstitial, appID); }
    void Show() override {
        // Readiness is asked again here, so a call without a loaded ad does nothing.
        if (IsInterstitialLoaded()) adMob.sdk.Show(AdFormat::Interstitial, appID);
    }
    // Only logs. An interstitial is not reloaded from here when it closes; the next load comes
    // from a call to Request.
    void Handle(const platform::AdEvent& event) const {
        switch (event.type) {
            case AdEventType::Loaded:
                Logger::Log("HandleAdLoaded event received");
                break;
            case AdEventType::FailedToLoad:
                Logger::Log("HandleFailedToReceiveAd event received with message: " + event.detail);
                break;
            case AdEventType::Opened:
                Logger::Log("HandleAdOpened event received");
                break;
            case AdEventType::Closed:
                Logger::Log("HandleAdClosed event received");
                break;
            case AdEventType::LeftApplication:
                Logger::Log("HandleAdLeavingApplication event received");
                break;
            default:
                break;
        }
    }

private:
    AdMob& adMob;
    bool interstitial = false;
};

// The SDK has one rewarded-video object: every reward source hears every
// rewarded event, calls its own callback and reloads after a close.
class AdMob::AdMobRewardVideo final : public RewardVideoBase {
public:
    AdMobRewardVideo(AdMob& network) : adMob(network) {}
    void Initialize(const AdSource& source) override {
        appID = source.appid;
        Request();
    }
    void Request() override { adMob.sdk.Load(AdFormat::Rewarded, appID, adMob.ConsentExtras()); }
    bool IsRewardVideoLoaded() override { return adMob.sdk.IsReady(AdFormat::Rewarded, appID); }
    void Show(ResultCallback resultCallback) override {
        // Stored before the SDK is asked to show, so that the callback is in place when the first
        // event arrives.
        _resultCallback = std::move(resultCallback);
        // Cleared before the readiness check, so that a call that shows nothing does not keep the
        // id of an earlier video.
        shownId = 0;
        if (!IsRewardVideoLoaded()) return;
        Logger::Log("reward Video is loaded");
        shownId = adMob.sdk.Show(AdFormat::Rewarded, appID);
    }
    void Handle(const platform::AdEvent& event) {
        switch (event.type) {
            case AdEventType::Loaded:
                Logger::Log("HandleRewardBasedVideoLoaded event received");
                break;
            case AdEventType::FailedToLoad:
                Logger::Log("HandleRewardBasedVideoFailedToLoad event received with message: " +
                            event.detail);
                // A failed load also reports false, and since events are not matched by ad unit,
                // it does so on every reward source.
                Result(event, false);
                break;
            case AdEventType::Opened:
                Logger::Log("HandleRewardBasedVideoOpened event received");
                break;
            case AdEventType::Started:
                Logger::Log("HandleRewardBasedVideoStarted event received");
                break;
            case AdEventType::Rewarded:
                Logger::Log("HandleRewardBasedVideoRewarded event received for " +
                            std::to_string(event.amount) + " " + event.detail);
                Result(event, true);
                break;
            case AdEventType::Closed:
                Logger::Log("HandleRewardBasedVideoClosed event received");
                // One video can report more than once, for example true on Rewarded and then false
                // on Closed. Each report passes its event along to Result.
                Result(event, false);
                // Loads the next video for this source's own ad unit, so with two reward sources
                // one close starts two loads.
                Request();
                break;
            case AdEventType::LeftApplication:
                Logger::Log("HandleRewardBasedVideoLeftApplication event received");
                Result(event, false);
                break;
            default:
                break;
        }
    }

private:
    AdMob& adMob;
};

// The relay subscribes here, before Initialize starts the SDK, so events from the very first loads
// are already heard.
AdMob::AdMob(AdManager& adManager, platform::AdSdk& adSdk)
    : manager(adManager),
      sdk(adSdk),
      relay(adSdk, adManager.Poster(), [this](const platform::AdEvent& event) { OnEvent(event); }) {}

// Defined here because the source classes are complete only in this file, and the unique_ptr
// members need that to delete them. The relay is the last member and so is destroyed first, which
// stops events before the sources go.
AdMob::~AdMob() = default;

void AdMob::Initialize(const AdNetworkSetting& setting) {
    // Has to come first, as interstitial and reward sources call Load from their own Initialize
    // below.
    sdk.Initialize(setting.appID);
    for (const auto& source : setting.adSources) {
        if (source.type == "banner") {
            // The source lives on the heap, so the address given to the manager stays valid when
            // the vector grows. An entry whose type matches none of the three names is skipped.
            auto& banner = *bannerSources.emplace_back(std::make_unique<AdMobBanner>(*this));
            banner.Initialize(source);
            manager.Regist(&banner);
        } else if (source.type == "interstitial") {
            auto& interstitial =
                *interstitialSources.emplace_back(std::make_unique<AdMobInterstitial>(*this));
            interstitial.Initialize(source);
            manager.Regist(&interstitial);
        } else if (source.type == "reward") {
            auto& reward = *rewardSources.emplace_back(std::make_unique<AdMobRewardVideo>(*this));
            reward.Initialize(source);
            manager.Regist(&reward);
        }
    }
}

// Rewarded events go to all reward sources, interstitial events only to those whose appID equals
// the placement: with units "a" and "b", an event for "b" leaves "a" untouched. Banner events are
// dropped.
void AdMob::OnEvent(const platform::AdEvent& event) {
    if (event.format == AdFormat::Rewarded) {
        for (auto& reward : rewardSources) reward->Handle(event);
    } else if (event.format == AdFormat::Interstitial) {
        for (auto& interstitial : interstitialSources)
            if (interstitial->appID == event.placement) interstitial->Handle(event);
    }
}

}  // namespace vestiqora
