// One ad network's SDK as the app uses it: placements load, report whether
// an ad is ready and show it; every event arrives on one of the SDK's own
// threads, never on the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded };

// The union of what the four networks report. AppLovin reports texts only
// (Text, with the text in detail), as its SDK does.
enum class AdEventType {
    Loaded,
    FailedToLoad,
    Opened,
    Started,
    Rewarded,
    Closed,
    LeftApplication,
    Impression,
    Clicked,
    RewardValidated,
    RewardNotValidated,
    ShowFailed,
    Skipped,
    Finished,
    ActivityDestroyed,
    Text,
};

struct AdEvent {
    AdEventType type = AdEventType::Text;
    AdFormat format = AdFormat::Rewarded;
    std::string placement;
    // The failure message, the reward type, or AppLovin's event text.
    std::string detail;
    int amount = 0;
    // The show the event belongs to (what Show returned); 0 for loads.
    std::uint64_t show = 0;
};

using AdExtras = std::map<std::string, std::string>;

class AdSdk {
public:
    // Runs on an SDK thread.
    using Listener = std::function<void(const AdEvent&)>;

    virtual ~AdSdk() = default;

    virtual void Initialize(const std::string& appId) = 0;
    // A consent flag or metadata value ("npa", "hasUserConsent", "gdpr.consent", ...).
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
    virtual void Load(AdFormat format, const std::string& placement, const AdExtras& extras) = 0;
    // Not const: an SDK that loads by itself starts when first asked.
    virtual bool IsReady(AdFormat format, const std::string& placement) = 0;
    // Returns the show's number, which its events carry; 0 when nothing was
    // shown (nothing loaded, or a banner, which is not a show).
    virtual std::uint64_t Show(AdFormat format, const std::string& placement) = 0;
    // Hides and forgets a banner or an ad object; its later events are dropped.
    virtual void Destroy(AdFormat format, const std::string& placement) = 0;
    // nullptr stops the events; returns only after a listener call under way has ended.
    virtual void SetListener(Listener listener) = 0;
};

// The SDKs the app was built with, by the network names of the ad settings.
class AdSdks {
public:
    virtual ~AdSdks() = default;
    // nullptr when this build has no SDK for the network.
    virtual AdSdk* Find(std::string_view networkName) = 0;
};

}  // namespace platform
