/*
 * Adapts an SDK that this code never asks to load: the sources' Request does nothing, and
 * readiness is read from the SDK. Initialize starts the SDK and then creates and registers the
 * sources. Show events come back through the relay to OnEvent, which passes the rewarded ones to
 * the source with the same placement, where an ending becomes a result of true or false.
 */
#include "app/ads/PlumoAdsNetwork.h"

#include "app/ads/AdManager.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

using engine::Logger;
using platform::AdEventType;
using platform::AdFormat;

class PlumoAdsNetwork::PlumoInterstitial final : public InterstitialBase {
public:
    explicit PlumoInterstitial(platform::AdSdk& adSdk) : sdk(adSdk) {}
    void Initialize(const AdSource& source) override { appID = source.appid; }
    // Empty on purpose for callers that request every source alike; asking again does not make an
    // ad ready sooner.
    void Request() override {}
    bool IsInterstitialLoaded() override { return sdk.IsReady(AdFormat::Interstitial, appID); }
    void Show() override { sdk.Show(AdFormat::Interstitial, appID); }

private:
    platform::AdSdk& sdk;
};

class PlumoAdsNetwork::PlumoRewardVideo final : public RewardVideoBase {
public:
    explicit PlumoRewardVideo(platform::AdSdk& adSdk) : sdk(adSdk) {}
    void Initialize(const AdSource& source) override { appID = source.appid; }
    void Request() override {}
    bool IsRewardVideoLoaded() override { return sdk.IsReady(AdFormat::Rewarded, appID); }
    void Show(ResultCallback resultCallback) override {
        _resultCallback = std::move(resultCallback);
        // Reset before the readiness check, so a refused show leaves 0 and not the id of the
        // previous show.
        shownId = 0;
        if (!IsRewardVideoLoaded()) {
            Logger::Log("Plumo ads video not loaded");
            return;
        }
        Logger::Log("Plumo ads video show");
        // The id returned by the SDK marks this show as the one whose result is awaited.
        shownId = sdk.Show(AdFormat::Rewarded, appID);
    }
    // The answers of the show's result handler.
    void Handle(const platform::AdEvent& event) const {
        // Only an ending gives a result: finishing pays, while a failed or skipped show reports
        // false. Other events, such as a click, leave the callback waiting.
        switch (event.type) {
            case AdEventType::ShowFailed:
                Logger::LogError("The ad failed to be shown.");
                Result(event, false);
                break;
            case AdEventType::Skipped:
                Logger::Log("The ad was skipped before reaching the end.");
                Result(event, false);
                break;
            case AdEventType::Finished:
                Logger::Log("The ad was successfully shown.");
                Result(event, true);
                break;
            default:
                break;
        }
    }

private:
    platform::AdSdk& sdk;
};

// The relay's handler captures this, so the network must keep its address while the relay lives.
// The relay is declared last and is thus built after the source vectors that OnEvent walks.
PlumoAdsNetwork::PlumoAdsNetwork(AdManager& adManager, platform::AdSdk& adSdk)
    : manager(adManager),
      sdk(adSdk),
      relay(adSdk, adManager.Poster(), [this](const platform::AdEvent& event) { OnEvent(event); }) {}

PlumoAdsNetwork::~PlumoAdsNetwork() = default;

void PlumoAdsNetwork::Initialize(const AdNetworkSetting& setting) {
    sdk.Initialize(setting.appID);
    sdk.SetValue("testMode", "false");
    // A source of another type, such as "banner", is passed over without a message.
    for (const auto& source : setting.adSources) {
        if (source.type == "interstitial") {
            // Holding sources by unique_ptr keeps the registered pointers valid as the vector
            // grows. The manager does not own them, so it must not use them after this network is
            // destroyed.
            auto& interstitial = *interstitialSources.emplace_back(std::make_unique<PlumoInterstitial>(sdk));
            interstitial.Initialize(source);
            manager.Regist(&interstitial);
        } else if (source.type == "reward") {
            auto& reward = *rewardSources.emplace_back(std::make_unique<PlumoRewardVideo>(sdk));
            reward.Initialize(source);
            manager.Regist(&reward);
        }
    }
}

void PlumoAdsNetwork::SetGDPRConsent(bool isAgree) {
    // The answer goes straight to the SDK as text and is not kept here.
    sdk.SetValue("gdpr.consent", isAgree ? "true" : "false");
}

void PlumoAdsNetwork::OnEvent(const platform::AdEvent& event) {
    // The interstitial source has no handler, so its events end here.
    if (event.format != AdFormat::Rewarded) return;
    for (auto& reward : rewardSources)
        if (reward->appID == event.placement) reward->Handle(event);
}

}  // namespace vestiqora
