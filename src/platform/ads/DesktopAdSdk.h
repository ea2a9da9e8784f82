// The desktop stand-in for one ad network's SDK: ads load after a delay on
// the SDK's own thread, fill or not at a set rate, and a shown ad plays out
// one scripted outcome, reporting the events that network reports. The
// user can skip a video before its reward or close it after (the overlay's
// buttons). Time is the app's frame time handed in by AdvanceTo, so
// headless runs and tests see the same delays on every machine.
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

// What one shown video does. Click adds a click half-way (Audience Network);
// Skip is the user skipping half-way; Duplicate repeats the reward and close
// events; Late reports the reward once more long after the close; Silent
// plays and never reports anything.
enum class AdOutcome { Complete, Click, Skip, FailToShow, Duplicate, Late, Silent };

std::optional<AdOutcome> ParseAdOutcome(std::string_view name);
// A comma-separated list of outcome names; nullopt names the first bad one in error.
std::optional<std::vector<AdOutcome>> ParseAdOutcomes(std::string_view list, std::string& error);

class DesktopAdSdk final : public AdSdk {
public:
    struct Options {
        // Share of loads that fill, 0 to 1; spread evenly over the loads.
        double fillRate = 1.0;
        double loadSeconds = 1.0;
        double videoSeconds = 3.0;
        // How long a watched video waits for the user's close before it closes itself.
        double lingerSeconds = 1.5;
        // Shows play these in turn, starting again after the last.
        std::vector<AdOutcome> outcomes{AdOutcome::Complete};
    };

    // Reads ads_NETWORK_fill, ads_NETWORK_load_ms, ads_NETWORK_outcomes
    // (comma-separated), ads_video_ms and ads_linger_ms; a bad value warns
    // and keeps the default.
    static Options OptionsFrom(const Settings& settings, std::string_view networkName);

    DesktopAdSdk(AdDialect dialect, Options options);
    ~DesktopAdSdk() override;
    DesktopAdSdk(const DesktopAdSdk&) = delete;
    DesktopAdSdk& operator=(const DesktopAdSdk&) = delete;

    void Initialize(const std::string& appId) override;
    void SetValue(const std::string& key, const std::string& value) override;
    void Load(AdFormat format, const std::string& placement, const AdExtras& extras) override;
    bool IsReady(AdFormat format, const std::string& placement) override;
    std::uint64_t Show(AdFormat format, const std::string& placement) override;
    void Destroy(AdFormat format, const std::string& placement) override;
    void SetListener(Listener listener) override;

    // Moves the SDK's time to seconds and returns once every event due by
    // then has been handed to the listener.
    void AdvanceTo(double seconds);
    double Now() const;

    // Scripts change these while the app runs; the next load or show uses them.
    void SetOutcomes(std::vector<AdOutcome> outcomes);
    void SetFillRate(double fillRate);

    // What the overlay draws: the ad playing now, if any.
    struct Playing {
        std::uint64_t show = 0;
        AdFormat format = AdFormat::Rewarded;
        std::string placement;
        double startedAt = 0;
        // The video runs this long; then its reward is earned and it can be closed.
        double length = 0;
        AdOutcome outcome = AdOutcome::Complete;
    };
    std::optional<Playing> NowPlaying() const;
    // The placement of the banner on screen, if any.
    std::optional<std::string> ShownBanner() const;
    // The user's buttons: skip a video before its end (no reward), close an
    // ad after it (a video's reward earned). False when neither applies now.
    bool Skip();
    bool Close();

    std::string Value(const std::string& key) const;

private:
    using Key = std::pair<AdFormat, std::string>;
    struct Due {
        double at;
        std::uint64_t order;
        AdEvent event;
        std::uint64_t generation;
        bool endsPlay;
        // Reported long after its show ended: closes and skips leave it be.
        bool late;
        bool operator<(const Due& other) const {
            return at != other.at ? at < other.at : order < other.order;
        }
    };
    // The events a network reports around one show (mutex held).
    void Emit(AdEventType type, const Key& key, std::uint64_t show, double at, std::string_view what,
              bool endsPlay = false, bool late = false);
    void EmitOpen(const Key& key, std::uint64_t show);
    void EmitReward(const Key& key, std::uint64_t show, double at, bool late = false);
    void EmitClose(const Key& key, std::uint64_t show, double at, bool earned, bool endsPlay);
    void EmitSkip(const Key& key, std::uint64_t show, double at);
    void EmitFailure(const Key& key, std::uint64_t show);
    void EndMark(const Key& key, std::uint64_t show, double at);
    void ScheduleShow(const Key& key, std::uint64_t show, AdOutcome outcome);

    void Schedule(double at, AdEvent event, bool endsPlay = false, bool late = false);  // mutex held
    // Takes the playing show's pending events off the schedule (not the late ones).
    std::vector<Due> TakePending(std::uint64_t show);  // mutex held
    // The SDK's own bookkeeping before the event goes out; false drops it.
    bool Apply(const Due& due);  // mutex held
    bool NextFills();
    void Run();

    const AdDialect dialect;
    Options options;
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
    std::optional<std::string> shownBanner;
    // Show numbers never repeat, so a late event cannot pass for a later show's.
    std::uint64_t loads = 0, shows = 0;
    std::size_t nextOutcome = 0;

    std::mutex listenerMutex;
    Listener listener;
    std::thread worker;
};

}  // namespace platform
