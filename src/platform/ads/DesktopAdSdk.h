// The desktop stand-in for one ad network's SDK: ads load after a delay on
// the SDK's own thread, fill or not at a set rate, and a shown video plays
// out one scripted outcome, reporting the events that network reports.
// Time is the app's frame time handed in by AdvanceTo, so headless runs
// and tests see the same delays on every machine.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace platform {

class Settings;

// Which network's events the stand-in speaks.
enum class AdDialect { AdMob, AppLovin, AudienceNetwork, Plumo };

// What one shown video does. Duplicate repeats the reward events; Late
// completes and reports the reward once more long after the close; Silent
// opens and never reports anything.
enum class AdOutcome { Complete, Click, Skip, FailToShow, Duplicate, Late, Silent };

std::optional<AdOutcome> ParseAdOutcome(std::string_view name);

class DesktopAdSdk final : public AdSdk {
public:
    struct Options {
        // Share of loads that fill, 0 to 1; spread evenly over the loads.
        double fillRate = 1.0;
        double loadSeconds = 1.0;
        double videoSeconds = 3.0;
        // Shows play these in turn, starting again after the last.
        std::vector<AdOutcome> outcomes{AdOutcome::Complete};
    };

    // Reads ads_NETWORK_fill, ads_NETWORK_load_ms, ads_NETWORK_outcomes
    // (comma-separated) and ads_video_ms; a bad value warns and keeps the default.
    static Options OptionsFrom(const Settings& settings, std::string_view networkName);

    DesktopAdSdk(AdDialect dialect, Options options);
    ~DesktopAdSdk() override;
    DesktopAdSdk(const DesktopAdSdk&) = delete;
    DesktopAdSdk& operator=(const DesktopAdSdk&) = delete;

    void Initialize(const std::string& appId) override;
    void SetValue(const std::string& key, const std::string& value) override;
    void Load(AdFormat format, const std::string& placement, const AdExtras& extras) override;
    bool IsReady(AdFormat format, const std::string& placement) override;
    void Show(AdFormat format, const std::string& placement) override;
    void Destroy(AdFormat format, const std::string& placement) override;
    void SetListener(Listener listener) override;

    // Moves the SDK's time to seconds and returns once every event due by
    // then has been handed to the listener.
    void AdvanceTo(double seconds);

    // What the overlay draws: the video playing now, if any.
    struct Playing {
        AdFormat format = AdFormat::Rewarded;
        std::string placement;
        double startedAt = 0;
        double length = 0;
        AdOutcome outcome = AdOutcome::Complete;
    };
    std::optional<Playing> NowPlaying() const;
    std::string Value(const std::string& key) const;

private:
    using Key = std::pair<AdFormat, std::string>;
    struct Due {
        double at;
        std::uint64_t order;
        AdEvent event;
        std::uint64_t generation;
        bool endsPlay;
        bool operator<(const Due& other) const {
            return at != other.at ? at < other.at : order < other.order;
        }
    };

    void Schedule(double at, AdEvent event, bool endsPlay = false);  // mutex held
    void ScheduleShow(const Key& key, AdOutcome outcome);
    // The SDK's own bookkeeping before the event goes out; false drops it.
    bool Apply(const Due& due);  // mutex held
    bool NextFills();
    void Run();
    AdEvent Event(AdEventType type, const Key& key, std::string detail = {}) const;

    const AdDialect dialect;
    const Options options;
    mutable std::mutex mutex;
    std::condition_variable wake, caughtUp;
    std::set<Due> schedule;
    std::uint64_t scheduled = 0;
    double now = 0;
    bool stopping = false, busy = false;
    std::set<Key> loaded, loading;
    std::map<Key, std::uint64_t> generation;  // a destroyed ad's events are dropped
    std::map<std::string, std::string> values;
    std::optional<Playing> playing;
    std::uint64_t loads = 0, shows = 0;

    std::mutex listenerMutex;
    Listener listener;
    std::thread worker;
};

}  // namespace platform
