/*
 * Connects the manager's interstitial and reward sources to the AppLovin SDK, asking the SDK for
 * readiness each time instead of tracking it. Initialize passes the key, then creates, sets up and
 * registers each source. Reward results take another path: the relay hands SDK events to OnEvent,
 * which checks them against the manager's last shown source and passes their text to the manager.
 */
#include "app/ads/AppLovinNetwork.h"

#include <algorithm>

#include "app/ads/AdManager.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {

using platform::AdFormat;

namespace {
// Rewarded interstitials live in the SDK's default zone.
const std::string kDefaultZone;
}  // namespace

class AppLovinNetwork::AppLovinInterstitial final : public InterstitialBase {
public:
    explicit AppLovinInterstitial(platform::AdSdk& adSdk) : sdk(adSdk) {}
    // Stores the zone without loading; the first load waits for a Request, while the reward source
    // below loads at once.
    void Initialize(const AdSource& source) override { appID = source.appid; }
    void Request() override { sdk.Load(AdFormat::Interstitial, appID, {}); }
    bool IsInterstitialLoaded() override { return sdk.IsReady(AdFormat::Interstitial, appID); }
    void Show() override {
        if (IsInterstitialLoaded()) sdk.Show(AdFormat::Interstitial, appID);
    }

private:
    platform::AdSdk& sdk;
};

// Its result reaches the app through the manager's event sink only.
class AppLovinNetwork::AppLovinRewardVideo final : public RewardVideoBase {
public:
    explicit AppLovinRewardVideo(platform::AdSdk& adSdk) : sdk(adSdk) {}
    void Initialize(const AdSource& source) override {
        // The id is stored, but loading and showing use the default zone, so all reward sources of
        // this network share one ad.
        appID = source.appid;
        Request();
    }
    void Request() override { sdk.Load(AdFormat::Rewarded, kDefaultZone, {}); }
    bool IsRewardVideoLoaded() override { return sdk.IsReady(AdFormat::Rewarded, kDefaultZone); }
    void Show(ResultCallback resultCallback) override {
        _resultCallback = std::move(resultCallback);
        // Cleared first, so a show that does not start cannot be matched with the events of an
        // earlier one.
        shownId = 0;
        if (IsRewardVideoLoaded())
            shownId = sdk.Show(AdFormat::Rewarded, kDefaultZone);
        else
            Request();
    }

private:
    platform::AdSdk& sdk;
};

AppLovinNetwork::AppLovinNetwork(AdManager& adManager, platform::AdSdk& adSdk)
    : manager(adManager),
      sdk(adSdk),
      relay(adSdk, adManager.Poster(), [this](const platform::AdEvent& event) { OnEvent(event); }) {}

void AppLovinNetwork::OnEvent(const platform::AdEvent& event) {
    if (event.type != platform::AdEventType::Text) return;
    const auto* shown = manager.LastShown();
    // The last shown source may belong to another network or be null. A match with an owned source
    // rules out both, so ShownId can be called below.
    const bool ours =
        std::ranges::any_of(rewardSources, [&](const auto& source) { return source.get() == shown; });
    // If show 7 was followed by show 8, a late text of show 7 is dropped. An event with show 0
    // belongs to no show and passes.
    if (event.show != 0 && (!ours || shown->ShownId() != event.show)) {
        engine::Logger::Log(event.detail + " of show " + std::to_string(event.show) +
                            " ignored; it is not the last show");
        return;
    }
    manager.onAppLovinEventReceived(event.detail);
}

// Defined here because the vectors' unique_ptrs need the complete source classes. The relay,
// declared last, is destroyed before the sources its handler reads.
AppLovinNetwork::~AppLovinNetwork() = default;

void AppLovinNetwork::Initialize(const AdNetworkSetting& setting) {
    engine::Logger::Log("Initialize AppLovin");
    sdk.SetValue("sdkKey", setting.appID);
    sdk.Initialize(setting.appID);
    sdk.SetValue("eventReceiver", "GameContext");
    for (const auto& source : setting.adSources) {
        if (source.type == "interstitial") {
            // The manager gets a raw pointer. The source is held by unique_ptr, so its address
            // stays the same when the vector grows.
            auto& interstitial =
                *interstitialSources.emplace_back(std::make_unique<AppLovinInterstitial>(sdk));
            interstitial.Initialize(source);
            manager.Regist(&interstitial);
        } else if (source.type == "reward") {
            auto& reward = *rewardSources.emplace_back(std::make_unique<AppLovinRewardVideo>(sdk));
            reward.Initialize(source);
            manager.Regist(&reward);
        }
    }
}

void AppLovinNetwork::SetGDPRConsent(bool isAgree) {
    consentUser = isAgree;
    // Set to true for either answer; only the consent value follows the argument.
    sdk.SetValue("isAgeRestrictedUser", "true");
    sdk.SetValue("hasUserConsent", consentUser ? "true" : "false");
}

}  // namespace vestiqora
