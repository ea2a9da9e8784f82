/*
 * Plays the part of an ad network on a simulated clock. Load and Show decide an outcome at once
 * and queue its events in schedule with the time they fall due; AdvanceTo moves the clock and
 * wakes the worker thread. The worker takes due entries one by one, lets Apply update the loaded,
 * loading and playing state, then calls the listener. The dialect chooses which events tell the
 * same story for each network. One mutex guards this state and the queue, and listenerMutex guards
 * the listener alone, so a listener can call back into the SDK.
 */
#include "platform/ads/DesktopAdSdk.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/log/PlatformLog.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

// AppLovin's texts: "DISPLAYED", "LOADED", "HIDDEN" and "LOAD...FAILED" with
// the kind; the reward is its own text.
std::string AppLovinText(AdFormat format, std::string_view what) {
    // Banners take "INTER" as well, since only the rewarded format is told apart. Apply depends on
    // these spellings: "LOADEDINTER" is a success, while "LOADINTERFAILED" shares only the "LOAD"
    // prefix.
    const std::string kind = format == AdFormat::Rewarded ? "REWARDED" : "INTER";
    if (what == "reward") return "REWARDAPPROVEDINFO";
    if (what == "loadfailed") return "LOAD" + kind + "FAILED";
    return std::string(what) + kind;
}

double SettingNumber(const Settings& settings, const std::string& key, double fallback, double low,
                     double high) {
    const auto text = settings.Get(key);
    if (text.empty()) return fallback;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range test is written as a negation so that "nan", which from_chars accepts, is refused
    // too: every comparison with it is false.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high)) {
        LogWarning("Setting " + key + " is not a number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ": \"" + text + "\"; ignored");
        return fallback;
    }
    return value;
}

}  // namespace

std::optional<AdOutcome> ParseAdOutcome(std::string_view name) {
    static constexpr std::pair<std::string_view, AdOutcome> kNames[]{
        {"complete", AdOutcome::Complete}, {"click", AdOutcome::Click},         {"skip", AdOutcome::Skip},
        {"fail", AdOutcome::FailToShow},   {"duplicate", AdOutcome::Duplicate}, {"late", AdOutcome::Late},
        {"silent", AdOutcome::Silent},
    };
    for (const auto& [text, outcome] : kNames)
        if (text == name) return outcome;
    return std::nullopt;
}

std::optional<std::vector<AdOutcome>> ParseAdOutcomes(std::string_view list, std::string& error) {
    std::vector<AdOutcome> outcomes;
    // The test is <= so that an empty name at the end is still looked at: "complete," reaches
    // start 9 with size 9 and is refused, as is an empty list. A successful result therefore holds
    // at least one outcome. Names are not trimmed, so a blank after a comma makes the name
    // unknown.
    for (std::size_t start = 0; start <= list.size();) {
        const auto comma = std::min(list.find(',', start), list.size());
        const auto name = list.substr(start, comma - start);
        const auto outcome = ParseAdOutcome(name);
        if (!outcome) {
            error = "unknown outcome \"" + std::string(name) + "\"";
            return std::nullopt;
        }
        outcomes.push_back(*outcome);
        start = comma + 1;
    }
    return outcomes;
}

DesktopAdSdk::Options DesktopAdSdk::OptionsFrom(const Settings& settings, std::string_view networkName) {
    Options options;
    const std::string prefix = "ads_" + std::string(networkName) + "_";
    options.fillRate = SettingNumber(settings, prefix + "fill", options.fillRate, 0, 1);
    // Settings are in milliseconds and the clock in seconds, so 250 becomes 0.25. The video and
    // linger times below have no network in their key and apply to every network.
    options.loadSeconds = SettingNumber(settings, prefix + "load_ms", 1000, 0, 600000) / 1000;
    options.videoSeconds = SettingNumber(settings, "ads_video_ms", 3000, 100, 600000) / 1000;
    options.lingerSeconds = SettingNumber(settings, "ads_linger_ms", 1500, 0, 600000) / 1000;
    const auto list = settings.Get(prefix + "outcomes");
    if (list.empty()) return options;
    std::string error;
    if (auto outcomes = ParseAdOutcomes(list, error))
        options.outcomes = std::move(*outcomes);
    else
        LogWarning("Setting " + prefix + "outcomes: " + error + "; the list is ignored");
    return options;
}

// The worker starts running inside this initializer list, so every member Run uses must be
// declared before worker in the class.
DesktopAdSdk::DesktopAdSdk(AdDialect adDialect, Options adOptions)
    : dialect(adDialect), options(std::move(adOptions)), worker([this] { Run(); }) {}

// The flag is set under the mutex so that a thread about to wait cannot miss it. The lock is
// released before the join because Run needs the mutex to see the flag and return. Events still
// queued are not delivered.
DesktopAdSdk::~DesktopAdSdk() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    caughtUp.notify_all();
    worker.join();
}

void DesktopAdSdk::Initialize(const std::string& appId) { SetValue("appId", appId); }

void DesktopAdSdk::SetValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex);
    values[key] = value;
}

std::string DesktopAdSdk::Value(const std::string& key) const {
    std::lock_guard lock(mutex);
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

double DesktopAdSdk::Now() const {
    std::lock_guard lock(mutex);
    return now;
}

void DesktopAdSdk::SetOutcomes(std::vector<AdOutcome> outcomes) {
    // An empty list would leave Show taking a remainder by zero, so the old list stays.
    if (outcomes.empty()) return;
    std::lock_guard lock(mutex);
    options.outcomes = std::move(outcomes);
    nextOutcome = 0;
}

void DesktopAdSdk::SetFillRate(double fillRate) {
    std::lock_guard lock(mutex);
    options.fillRate = std::clamp(fillRate, 0.0, 1.0);
    // Restarts the count, so the pattern of fills begins anew with the new rate.
    loads = 0;
}

// Spreads fills evenly instead of drawing them at random: a load fills when loads * fillRate
// passes a whole number. At 0.5 loads 2, 4 and 6 fill, at 0.25 loads 4 and 8, at 1 every load and
// at 0 none. The caller holds the mutex.
bool DesktopAdSdk::NextFills() {
    ++loads;
    const auto before = std::floor(static_cast<double>(loads - 1) * options.fillRate);
    return std::floor(static_cast<double>(loads) * options.fillRate) > before;
}

void DesktopAdSdk::Load(AdFormat format, const std::string& placement, const AdExtras& extras) {
    std::lock_guard lock(mutex);
    const Key key{format, placement};
    // Written straight into the map, because SetValue would lock the mutex that is already held.
    // The prefix keeps request extras apart from the values set by key.
    for (const auto& [name, value] : extras) values["request." + name] = value;
    loading.insert(key);
    // The result is settled now but only takes effect when its event falls due, so IsReady does
    // not change before the clock reaches that time.
    const bool fills = NextFills();
    const double at = now + options.loadSeconds;
    if (dialect == AdDialect::AppLovin)
        Emit(AdEventType::Text, key, 0, at, fills ? "LOADED" : "loadfailed");
    else if (fills)
        Emit(AdEventType::Loaded, key, 0, at, "");
    else
        Emit(AdEventType::FailedToLoad, key, 0, at, "No fill");
}

bool DesktopAdSdk::IsReady(AdFormat format, const std::string& placement) {
    std::unique_lock lock(mutex);
    const Key key{format, placement};
    if (loaded.contains(key)) return true;
    // Plumo Ads loads its placements by itself, starting when one is first asked for.
    if (dialect == AdDialect::Plumo && !loading.contains(key)) {
        // Load takes the same mutex, so it has to be released first. The loading entry keeps
        // repeated calls from queueing a load each; this call still answers false.
        lock.unlock();
        Load(format, placement, {});
    }
    return false;
}

std::uint64_t DesktopAdSdk::Show(AdFormat format, const std::string& placement) {
    std::lock_guard lock(mutex);
    const Key key{format, placement};
    if (!loaded.contains(key)) return 0;
    if (format == AdFormat::Banner) {
        shownBanner = placement;
        return 0;
    }
    // One full-screen ad at a time, as on a phone.
    if (playing) return 0;
    // A loaded ad serves one show, so the placement must load again before the next, even if this
    // show goes on to fail.
    loaded.erase(key);
    const auto show = ++shows;
    const auto outcome = format == AdFormat::Rewarded
                             ? options.outcomes[nextOutcome++ % options.outcomes.size()]
                             : AdOutcome::Complete;
    ScheduleShow(key, show, outcome);
    return show;
}

// Queues one event for the worker and delivers nothing itself; the caller holds the mutex. A
// Rewarded event carries the amount 1, the others 0. endsPlay marks the entry that clears playing,
// and late the one that TakePending leaves in the queue.
void DesktopAdSdk::Emit(AdEventType type, const Key& key, std::uint64_t show, double at,
                        std::string_view what, bool endsPlay, bool late) {
    std::string detail(what);
    if (dialect == AdDialect::AppLovin && type == AdEventType::Text) detail = AppLovinText(key.first, what);
    Schedule(
        at,
        AdEvent{type, key.first, key.second, std::move(detail), type == AdEventType::Rewarded ? 1 : 0, show},
        endsPlay, late);
}

void DesktopAdSdk::EmitOpen(const Key& key, std::uint64_t show) {
    switch (dialect) {
        case AdDialect::AdMob:
            Emit(AdEventType::Opened, key, show, now, "");
            if (key.first == AdFormat::Rewarded) Emit(AdEventType::Started, key, show, now, "");
            break;
        case AdDialect::AudienceNetwork:
            Emit(AdEventType::Impression, key, show, now, "");
            break;
        case AdDialect::AppLovin:
            Emit(AdEventType::Text, key, show, now, "DISPLAYED");
            break;
        case AdDialect::Plumo:
            break;
    }
}

// The moment a video's reward is earned. Plumo Ads tells it only at the end of the show.
void DesktopAdSdk::EmitReward(const Key& key, std::uint64_t show, double at, bool late) {
    switch (dialect) {
        case AdDialect::AdMob:
            Emit(AdEventType::Rewarded, key, show, at, "coin", false, late);
            break;
        case AdDialect::AudienceNetwork:
            Emit(AdEventType::RewardValidated, key, show, at, "", false, late);
            break;
        case AdDialect::AppLovin:
            Emit(AdEventType::Text, key, show, at, "reward", false, late);
            break;
        case AdDialect::Plumo:
            // An on-time reward queues nothing here, because the Finished event from EmitClose
            // stands for it.
            if (late) Emit(AdEventType::Finished, key, show, at, "", false, late);
            break;
    }
}

// earned matters to Plumo alone, where it chooses between Finished and a silent end. An
// interstitial there never reports its close.
void DesktopAdSdk::EmitClose(const Key& key, std::uint64_t show, double at, bool earned, bool endsPlay) {
    switch (dialect) {
        case AdDialect::AdMob:
        case AdDialect::AudienceNetwork:
            Emit(AdEventType::Closed, key, show, at, "", endsPlay);
            break;
        case AdDialect::AppLovin:
            Emit(AdEventType::Text, key, show, at, "HIDDEN", endsPlay);
            break;
        case AdDialect::Plumo:
            if (key.first == AdFormat::Rewarded && earned)
                Emit(AdEventType::Finished, key, show, at, "", endsPlay);
            else
                EndMark(key, show, at);
            break;
    }
}

// Ends the show at the given time with no reward event. AdMob and AppLovin have no event for a
// skip and report an ordinary close.
void DesktopAdSdk::EmitSkip(const Key& key, std::uint64_t show, double at) {
    switch (dialect) {
        case AdDialect::AudienceNetwork:
            Emit(AdEventType::RewardNotValidated, key, show, at, "");
            Emit(AdEventType::Closed, key, show, at, "", true);
            break;
        case AdDialect::Plumo:
            Emit(AdEventType::Skipped, key, show, at, "", true);
            break;
        default:
            EmitClose(key, show, at, false, true);
            break;
    }
}

void DesktopAdSdk::EmitFailure(const Key& key, std::uint64_t show) {
    switch (dialect) {
        case AdDialect::AdMob:
        case AdDialect::AudienceNetwork:
            Emit(AdEventType::FailedToLoad, key, show, now, "Failed to show");
            break;
        case AdDialect::AppLovin:
            Emit(AdEventType::Text, key, show, now, "HIDDEN");
            break;
        case AdDialect::Plumo:
            Emit(AdEventType::ShowFailed, key, show, now, "");
            break;
    }
}

// The end of a show that reports no close: the stand-in's own mark, never delivered.
void DesktopAdSdk::EndMark(const Key& key, std::uint64_t show, double at) {
    // Goes to Schedule directly, because Emit would turn the text into "endREWARDED" for AppLovin
    // and Apply would no longer recognise the mark.
    Schedule(at, AdEvent{AdEventType::Text, key.first, key.second, "end", 0, show}, true);
}

void DesktopAdSdk::ScheduleShow(const Key& key, std::uint64_t show, AdOutcome outcome) {
    if (outcome == AdOutcome::FailToShow) {
        // A failed show never sets playing, so it does not block another ad, although Show still
        // returns its number.
        EmitFailure(key, show);
        return;
    }
    const bool rewarded = key.first == AdFormat::Rewarded;
    // With a 3 s video and 1.5 s linger, a rewarded show started at 0 earns its reward at 3 and
    // closes at 4.5; an interstitial runs 1.5 s and closes at 3.
    const double length = rewarded ? options.videoSeconds : options.videoSeconds / 2;
    const double end = now + length, closesAt = end + options.lingerSeconds;
    playing = Playing{show, key.first, key.second, now, length, outcome};
    if (outcome == AdOutcome::Silent) {
        // Nothing reaches the listener, but the ad still occupies the screen until the mark clears
        // playing.
        EndMark(key, show, closesAt);
        return;
    }
    EmitOpen(key, show);
    if (outcome == AdOutcome::Skip) {
        EmitSkip(key, show, now + length / 2);
        return;
    }
    if (outcome == AdOutcome::Click && dialect == AdDialect::AudienceNetwork)
        Emit(AdEventType::Clicked, key, show, now + length / 2, "");
    if (rewarded) EmitReward(key, show, end);
    if (rewarded && outcome == AdOutcome::Duplicate) EmitReward(key, show, end);
    EmitClose(key, show, closesAt, rewarded, true);
    // Repeats the close without endsPlay, since the first one has already ended the show.
    if (outcome == AdOutcome::Duplicate) EmitClose(key, show, closesAt, rewarded, false);
    // Twice the video length after the close: with the times above, 4.5 + 6 = 10.5. The late flag
    // keeps Close from pulling it forward with the rest.
    if (rewarded && outcome == AdOutcome::Late) EmitReward(key, show, closesAt + 2 * length, true);
}

// Removes the show's remaining entries from the queue and returns them in queue order, leaving
// late ones in place. The caller holds the mutex.
std::vector<DesktopAdSdk::Due> DesktopAdSdk::TakePending(std::uint64_t show) {
    std::vector<Due> pending;
    for (auto it = schedule.begin(); it != schedule.end();) {
        if (it->event.show == show && !it->late) {
            pending.push_back(*it);
            it = schedule.erase(it);
        } else {
            ++it;
        }
    }
    return pending;
}

bool DesktopAdSdk::Skip() {
    std::lock_guard lock(mutex);
    // Only a rewarded video that has not reached its end can be skipped: one started at 10 with a
    // length of 3 can be skipped before 13, and from 13 on Close takes over.
    if (!playing || playing->format != AdFormat::Rewarded || now >= playing->startedAt + playing->length)
        return false;
    const Key key{playing->format, playing->placement};
    const auto show = playing->show;
    // The returned entries are dropped on purpose, so the reward and close planned for the full
    // video do not follow the skip.
    TakePending(show);
    if (playing->outcome == AdOutcome::Silent)
        EndMark(key, show, now);
    else
        EmitSkip(key, show, now);
    return true;
}

bool DesktopAdSdk::Close() {
    std::lock_guard lock(mutex);
    // An interstitial can be closed at any time, a rewarded video only once it has played to its
    // end.
    if (!playing || (playing->format == AdFormat::Rewarded && now < playing->startedAt + playing->length))
        return false;
    // What the show still had to say, it says now, in its order.
    for (auto due : TakePending(playing->show)) {
        due.at = now;
        // Inserted directly rather than through Schedule, so each entry keeps its sequence number
        // and generation. That bypasses Schedule's wake-up, hence the notify below.
        schedule.insert(due);
    }
    wake.notify_all();
    return true;
}

void DesktopAdSdk::Destroy(AdFormat format, const std::string& placement) {
    std::lock_guard lock(mutex);
    const Key key{format, placement};
    loaded.erase(key);
    // Entries already queued for this placement carry the old number and are dropped by Apply,
    // while a load started after this gets the new one.
    ++generation[key];
    if (format == AdFormat::Banner && shownBanner == placement) shownBanner.reset();
}

void DesktopAdSdk::SetListener(Listener newListener) {
    // The worker holds this mutex during a listener call, so a listener must not call SetListener
    // itself.
    std::lock_guard lock(listenerMutex);
    listener = std::move(newListener);
}

std::optional<DesktopAdSdk::Playing> DesktopAdSdk::NowPlaying() const {
    std::lock_guard lock(mutex);
    return playing;
}

std::optional<std::string> DesktopAdSdk::ShownBanner() const {
    std::lock_guard lock(mutex);
    return shownBanner;
}

// Stamps the entry with a running sequence number and the placement's current generation, which
// starts at 0 on first use. The caller holds the mutex.
void DesktopAdSdk::Schedule(double at, AdEvent event, bool endsPlay, bool late) {
    const Key key{event.format, event.placement};
    const auto current = generation[key];
    schedule.insert(Due{at, scheduled++, std::move(event), current, endsPlay, late});
    wake.notify_all();
}

// Updates the state under the mutex before the event is delivered, so a listener told of a load
// already finds IsReady true. The result says whether the listener hears of the entry.
bool DesktopAdSdk::Apply(const Due& due) {
    const Key key{due.event.format, due.event.placement};
    if (generation[key] != due.generation) return false;
    // The number is compared so that an entry of an earlier show cannot end the one now playing.
    if (due.endsPlay && playing && playing->show == due.event.show) playing.reset();
    const auto& event = due.event;
    const bool loadedNow = event.type == AdEventType::Loaded ||
                           (event.type == AdEventType::Text && event.detail.starts_with("LOADED"));
    if (loadedNow) loaded.insert(key);
    // A banner view shows itself once it has loaded.
    if (loadedNow && key.first == AdFormat::Banner) shownBanner = key.second;
    if (loadedNow || event.type == AdEventType::FailedToLoad ||
        (event.type == AdEventType::Text && event.detail.starts_with("LOAD")))
        loading.erase(key);
    // The end of a network that reports no close is the stand-in's own mark.
    return !(event.type == AdEventType::Text && event.detail == "end");
}

// Moves the clock forward, never back, and returns once the worker has dealt with everything due.
// The clock jumps in one go: if a listener calls Load during a jump from 0 to 10, the load time
// counts from 10. A listener must not call this, as it would wait for its own call to end.
void DesktopAdSdk::AdvanceTo(double seconds) {
    std::unique_lock lock(mutex);
    if (seconds > now) now = seconds;
    wake.notify_all();
    // busy is needed because the worker removes an entry before delivering it: the queue can look
    // finished while the listener is still running.
    caughtUp.wait(lock,
                  [this] { return stopping || (!busy && (schedule.empty() || schedule.begin()->at > now)); });
}

void DesktopAdSdk::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || (!schedule.empty() && schedule.begin()->at <= now); });
        if (stopping) return;
        const auto due = *schedule.begin();
        schedule.erase(schedule.begin());
        busy = true;
        const bool deliver = Apply(due);
        // Released for the delivery so that the listener can call Load, Show or IsReady, which
        // take this mutex. Anything they queue as due at once is handled before AdvanceTo returns.
        lock.unlock();
        if (deliver) {
            std::lock_guard listening(listenerMutex);
            if (listener) listener(due.event);
        }
        lock.lock();
        busy = false;
        caughtUp.notify_all();
    }
}

}  // namespace platform
