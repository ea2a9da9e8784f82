/*
 * Drives Audience Network ads by keeping a loaded flag in each source, set by SDK events. Request
 * discards the placement's old ad and starts a new load, the Loaded event arrives through the
 * relay and OnEvent and makes the source ready, and Show uses that readiness up. Another Request
 * is therefore needed before the same source can show again. For rewarded videos, Handle also
 * turns some events into a result for the app.
 */
#include "app/ads/FBAudienceNetwork.h"

#include "app/ads/AdManager.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;
using platform::AdEventType;
using platform::AdFormat;

class FBAudienceNetwork::FBAudienceNetworkInterstitial final : public InterstitialBase {
public:
    explicit FBAudienceNetworkInterstitial(platform::AdSdk& adSdk) : sdk(adSdk) {}
    void Initialize(const AdSource& source) override {
        appID = source.appid;
        // The first load starts right away, so the source may become ready without the manager
        // asking.
        Request();
    }
    void Request() override {
        // The old ad is destroyed before the load because both use the same placement id; in the
        // other order the call would name the new ad. The flag stays false until a Loaded event
        // arrives.
        sdk.Destroy(AdFormat::Interstitial, appID);
        isLoaded = false;
        sdk.Load(AdFormat::Interstitial, appID, {});
    }
    bool IsInterstitialLoaded() override { return isLoaded; }
    void Show() override {
        if (!isLoaded) return;
        sdk.Show(AdFormat::Interstitial, appID);
        // One load allows one show: a second call returns early until a new ad has loaded.
        isLoaded = false;
    }
    void Handle(const platform::AdEvent& event) {
        switch (event.type) {
            case AdEventType::Loaded:
                Logger::Log("Interstitial ad loaded.");
                isLoaded = true;
                // Each loaded ad starts as not closed, so the close of the previous one does not
                // count for it.
                didClose = false;
                break;
            // The flag is already false from Request, so the source just stays not ready. No new
            // load is started here.
            case AdEventType::FailedToLoad:
                Logger::Log("Interstitial ad failed to load with error: " + event.detail);
                break;
            case AdEventType::Impression:
                Logger::Log("Interstitial ad logged impression.");
                break;
            case AdEventType::Clicked:
                Logger::Log("Interstitial ad clicked.");
                break;
            case AdEventType::Closed:
                Logger::Log("Interstitial ad did close.");
                didClose = true;
                // The shown ad is released on closing, but no replacement is requested.
                sdk.Destroy(AdFormat::Interstitial, appID);
                break;
            case AdEventType::ActivityDestroyed:
                // Closed followed by ActivityDestroyed is the normal end and logs nothing more;
                // the messages appear only when no close came first.
                if (!didClose) {
                    Logger::Log("Interstitial activity destroyed without being closed first.");
                    Logger::Log("Game should resume.");
                }
                break;
            default:
                break;
        }
    }

private:
    platform::AdSdk& sdk;
    bool isLoaded = false;
    bool didClose = false;
};

// Only the server's validation pays: an impression or a click is no proof
// that the video was watched, so neither reports a result.
class FBAudienceNetwork::FBAudienceNetworkRewardVideo final : public RewardVideoBase {
public:
    explicit FBAudienceNetworkRewardVideo(platform::AdSdk& adSdk) : sdk(adSdk) {}
    void Initialize(const AdSource& source) override {
        appID = source.appid;
        Request();
    }
    void Request() override {
        // Readiness ends as soon as a new load is asked for, even if the old ad was never shown.
        isLoaded = false;
        sdk.Destroy(AdFormat::Rewarded, appID);
        sdk.Load(AdFormat::Rewarded, appID, {});
    }
    bool IsRewardVideoLoaded() override { return isLoaded; }
    void Show(ResultCallback resultCallback) override {
        // The callback is stored even when nothing can be shown. In that case it is not called
        // here and shownId stays 0, so callers should ask IsRewardVideoLoaded first.
        _resultCallback = std::move(resultCallback);
        shownId = 0;
        if (!isLoaded) return;
        // The id of the show is kept so that results can be tied to it.
        shownId = sdk.Show(AdFormat::Rewarded, appID);
        isLoaded = false;
    }
    void Handle(const platform::AdEvent& event) {
        switch (event.type) {
            case AdEventType::Loaded:
                Logger::Log("RewardedVideo ad loaded.");
                isLoaded = true;
                didClose = false;
                break;
            case AdEventType::FailedToLoad:
                Logger::Log("RewardedVideo ad failed to load with error: " + event.detail);
                // Unlike the interstitial, a failed load is also reported, as a result of false.
                Result(event, false);
                break;
            case AdEventType::Impression:
                Logger::Log("RewardedVideo ad logged impression.");
                break;
            case AdEventType::Clicked:
                Logger::Log("RewardedVideo ad clicked.");
                break;
            case AdEventType::RewardValidated:
                Logger::Log("Rewarded video ad validated by server");
                Result(event, true);
                break;
            // A refusal and a silent server end the same way, with no reward.
            case AdEventType::RewardNotValidated:
                Logger::Log("Rewarded video ad not validated, or no response from server");
                Result(event, false);
                break;
            // Closing gives no result of its own, since the validation events decide the reward.
            case AdEventType::Closed:
                Logger::Log("Rewarded video ad did close.");
                didClose = true;
                sdk.Destroy(AdFormat::Rewarded, appID);
                break;
            case AdEventType::ActivityDestroyed:
                if (!didClose) {
                    Logger::Log("Rewarded video activity destroyed without being closed first.");
                    Logger::Log("Game should resume. User should not get a reward.");
                }
                break;
            default:
                break;
        }
    }

private:
    platform::AdSdk& sdk;
    bool isLoaded = false;
    bool didClose = false;
};

FBAudienceNetwork::FBAudienceNetwork(AdManager& adManager, platform::AdSdk& adSdk)
    : manager(adManager),
      sdk(adSdk),
      relay(adSdk, adManager.Poster(), [this](const platform::AdEvent& event) { OnEvent(event); }) {}

// The source classes are complete only in this file, which destroying the vectors' unique_ptrs
// requires.
FBAudienceNetwork::~FBAudienceNetwork() = default;

void FBAudienceNetwork::Initialize(const AdNetworkSetting& setting) {
    for (const auto& source : setting.adSources) {
        if (source.type == "interstitial") {
            // The source enters the vector before Initialize starts its load, so OnEvent can
            // already find it when the first event comes. It is registered last, with its
            // placement id set.
            auto& interstitial =
                *interstitialSources.emplace_back(std::make_unique<FBAudienceNetworkInterstitial>(sdk));
            interstitial.Initialize(source);
            manager.Regist(&interstitial);
        } else if (source.type == "reward") {
            auto& reward = *rewardSources.emplace_back(std::make_unique<FBAudienceNetworkRewardVideo>(sdk));
            reward.Initialize(source);
            manager.Regist(&reward);
        }
    }
}

void FBAudienceNetwork::OnEvent(const platform::AdEvent& event) {
    // The format is compared before the placement, so an interstitial and a reward source with
    // equal ids do not get each other's events. Sources of one format that share an id all receive
    // the event.
    if (event.format == AdFormat::Rewarded) {
        for (auto& reward : rewardSources)
            if (reward->appID == event.placement) reward->Handle(event);
    } else if (event.format == AdFormat::Interstitial) {
        for (auto& interstitial : interstitialSources)
            if (interstitial->appID == event.placement) interstitial->Handle(event);
    }
}

}  // namespace vestiqora
