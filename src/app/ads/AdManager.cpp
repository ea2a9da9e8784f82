/*
 * Builds the network adapters from the settings and picks which registered source is requested or
 * shown. Interstitials are taken in list order, while rewarded videos rotate through rewardIndex.
 * Picking is more than a query: unloaded sources passed on the way are asked to load.
 * InitAdManager opens the time gate for interstitials, and each show closes it again for
 * interstitialDelay seconds.
 */
#include "app/ads/AdManager.h"

#include <algorithm>

#include "app/ads/AdNetworkCatalogue.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/SceneHost.h"
#include "platform/ads/AdSdk.h"

namespace vestiqora {

using engine::Logger;

AdManager* AdManager::_instance = nullptr;
AdManager::ResultCallback AdManager::_resultCallback;

AdManager::AdManager(platform::AdSdks* adSdks) : sdks(adSdks) {}

// Networks go before the source lists they registered into.
AdManager::~AdManager() {
    OnDestroy();
    // These lists hold bare pointers to sources that belong to the adapters, so they are emptied
    // before the adapters are destroyed.
    banners.clear();
    interstitials.clear();
    rewards.clear();
    adNetworks.clear();
}

void AdManager::OnEnable() { _instance = this; }

void AdManager::OnDestroy() {
    // Only the current instance clears the statics; an older manager destroyed later leaves its
    // successor's pointer and callback alone.
    if (_instance == this) {
        _instance = nullptr;
        _resultCallback = nullptr;
    }
}

platform::MainThreadPoster AdManager::Poster() {
    // The queue is looked up now and captured by address, so the poster does not depend on this
    // manager but must not be used after the host's queue is gone.
    return [queue = &GetHost().MainThread()](std::function<void()> work) { queue->Post(std::move(work)); };
}

void AdManager::InitAdManager(const AdSetting& adSetting) {
    interstitialDelay = adSetting.interstitialDelay;
    rewardVideoDelay = adSetting.rewardVideoDelay;
    bannerRollDelay = adSetting.bannerRollDelay;
    for (const auto& network : adSetting.adNetworkSettings) createNetwork(network);
    timeToShowInterstitial = true;
}

void AdManager::createNetwork(const AdNetworkSetting& adSetting) {
    const auto catalogue = AdNetworkCatalogue();
    const auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const AdNetworkEntry& e) {
        return e.networkName == adSetting.networkName;
    });
    // Without SDKs, every configured network ends in the error below and is skipped.
    auto* sdk = sdks && entry != catalogue.end() ? sdks->Find(adSetting.networkName) : nullptr;
    if (!sdk) {
        Logger::LogError("unknown ad network : " + adSetting.networkName);
        return;
    }
    auto network = entry->make(*this, *sdk);
    // Consent comes before Initialize because an adapter may start loading ads there, as AdMob
    // does for rewarded videos, and those requests already carry it.
    network->SetGDPRConsent(consentUser);
    network->Initialize(adSetting);
    adNetworks.push_back(std::move(network));
}

void AdManager::SetGDPRConsent(bool isAgree) {
    // Kept as well as passed on, so that networks created later start with it.
    consentUser = isAgree;
    for (auto& network : adNetworks) network->SetGDPRConsent(isAgree);
}

InterstitialBase* AdManager::CurrentInterstitial() {
    for (auto* source : interstitials) {
        // The first loaded source wins. Those before it are asked to load, those after it are left
        // alone.
        if (source->IsInterstitialLoaded()) return source;
        source->Request();
    }
    return nullptr;
}

// Every selection moves the rotation on by one, used or not.
RewardVideoBase* AdManager::CurrentReward() {
    if (rewards.empty()) return nullptr;
    // With three sources and rewardIndex 2, this takes the last one and the index wraps to 0. If
    // that source is not loaded, the search below starts from the front of the list, whatever the
    // index.
    auto* source = rewards[static_cast<std::size_t>(rewardIndex)];
    rewardIndex += 1;
    if (rewardIndex >= static_cast<int32_t>(rewards.size())) rewardIndex = 0;
    if (source->IsRewardVideoLoaded()) return source;
    for (auto* other : rewards) {
        if (other->IsRewardVideoLoaded()) return other;
        other->Request();
    }
    return nullptr;
}

bool AdManager::IsRewardVideoLoaded() {
    // Two selections are made here, so the rotation moves on by two: from index 0 with three
    // sources, the second call starts at source 1 and leaves the index at 2.
    if (!CurrentReward()) return false;
    auto* second = CurrentReward();
    return second && second->IsRewardVideoLoaded();
}

void AdManager::ShowRewardVideo(ResultCallback resultCallback) {
    if (!CurrentReward()) return;
    // Set before Show so that AppLovin's text events find the callback of this video.
    _resultCallback = resultCallback;
    if (auto* second = CurrentReward()) {
        lastShown = second;
        second->Show(std::move(resultCallback));
    }
}

void AdManager::RequestRewardBasedVideo() {
    if (!CurrentReward()) return;
    if (auto* second = CurrentReward()) second->Request();
}

void AdManager::RequestInterstitial() {
    if (!CurrentInterstitial()) return;
    if (auto* second = CurrentInterstitial()) second->Request();
}

void AdManager::ShowInterstitial() {
    if (!timeToShowInterstitial || !CurrentInterstitial()) return;
    if (auto* second = CurrentInterstitial()) second->Show();
    timeToShowInterstitial = false;
    StartCoroutine(InterstitialDelayRoutine());
}

engine::Routine AdManager::InterstitialDelayRoutine() {
    co_await engine::Seconds{static_cast<float>(interstitialDelay)};
    timeToShowInterstitial = true;
}

void AdManager::StopBanner() { Logger::Log("stop Banner"); }

void AdManager::onAppLovinEventReceived(const std::string& eventText) {
    Logger::Log(eventText);
    const auto has = [&](const char* part) { return eventText.find(part) != std::string::npos; };
    if (has("REWARDAPPROVEDINFO")) {
        // The callback is copied first, because it may itself start another video and so replace
        // _resultCallback while it runs.
        if (auto callback = _resultCallback) callback(true);
    } else if (has("LOADEDREWARDED")) {
        Logger::Log("Applovin reward loaded");
    } else if (has("LOADREWARDEDFAILED")) {
        Logger::Log("Applovin reward load failed");
    } else if (has("HIDDENREWARDED")) {
        if (auto callback = _resultCallback) callback(false);
    }
}

}  // namespace vestiqora
