#include "platform/ads/DesktopAdSdk.h"

#include <charconv>
#include <cmath>

#include "platform/log/PlatformLog.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {

// The events a network reports around one shown ad.
struct Vocabulary {
    std::vector<AdEventType> open;
    std::optional<AdEventType> reward, skip, fail, close;
};

Vocabulary RewardedVocabulary(AdDialect dialect) {
    switch (dialect) {
        case AdDialect::AdMob:
            return {{AdEventType::Opened, AdEventType::Started},
                    AdEventType::Rewarded,
                    std::nullopt,
                    AdEventType::FailedToLoad,
                    AdEventType::Closed};
        case AdDialect::AudienceNetwork:
            return {{AdEventType::Impression},
                    AdEventType::RewardValidated,
                    AdEventType::RewardNotValidated,
                    AdEventType::FailedToLoad,
                    AdEventType::Closed};
        case AdDialect::Plumo:
            return {{}, AdEventType::Finished, AdEventType::Skipped, AdEventType::ShowFailed, std::nullopt};
        case AdDialect::AppLovin:
            break;
    }
    return {{AdEventType::Text}, AdEventType::Text, std::nullopt, AdEventType::Text, AdEventType::Text};
}

// AppLovin's texts for the events above.
std::string AppLovinText(AdFormat format, std::string_view what) {
    const std::string kind = format == AdFormat::Rewarded ? "REWARDED" : "INTER";
    if (what == "open") return "DISPLAYED" + kind;
    if (what == "reward") return "REWARDAPPROVEDINFO";
    if (what == "loaded") return "LOADED" + kind;
    if (what == "loadfailed") return "LOAD" + kind + "FAILED";
    return "HIDDEN" + kind;
}

double SettingNumber(const Settings& settings, const std::string& key, double fallback, double low,
                     double high) {
    const auto text = settings.Get(key);
    if (text.empty()) return fallback;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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

DesktopAdSdk::Options DesktopAdSdk::OptionsFrom(const Settings& settings, std::string_view networkName) {
    Options options;
    const std::string prefix = "ads_" + std::string(networkName) + "_";
    options.fillRate = SettingNumber(settings, prefix + "fill", options.fillRate, 0, 1);
    options.loadSeconds = SettingNumber(settings, prefix + "load_ms", 1000, 0, 600000) / 1000;
    options.videoSeconds = SettingNumber(settings, "ads_video_ms", 3000, 100, 600000) / 1000;
    const auto list = settings.Get(prefix + "outcomes");
    if (list.empty()) return options;
    std::vector<AdOutcome> outcomes;
    for (std::size_t start = 0; start <= list.size();) {
        const auto comma = std::min(list.find(',', start), list.size());
        const auto name = std::string_view(list).substr(start, comma - start);
        if (auto outcome = ParseAdOutcome(name)) {
            outcomes.push_back(*outcome);
        } else {
            LogWarning("Setting " + prefix + "outcomes: unknown outcome \"" + std::string(name) +
                       "\"; the list is ignored");
            return options;
        }
        start = comma + 1;
    }
    options.outcomes = std::move(outcomes);
    return options;
}

DesktopAdSdk::DesktopAdSdk(AdDialect adDialect, Options adOptions)
    : dialect(adDialect), options(std::move(adOptions)), worker([this] { Run(); }) {}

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

AdEvent DesktopAdSdk::Event(AdEventType type, const Key& key, std::string detail) const {
    return AdEvent{type, key.first, key.second, std::move(detail), type == AdEventType::Rewarded ? 1 : 0};
}

bool DesktopAdSdk::NextFills() {
    ++loads;
    const auto before = std::floor(static_cast<double>(loads - 1) * options.fillRate);
    return std::floor(static_cast<double>(loads) * options.fillRate) > before;
}

void DesktopAdSdk::Load(AdFormat format, const std::string& placement, const AdExtras& extras) {
    std::lock_guard lock(mutex);
    const Key key{format, placement};
    for (const auto& [name, value] : extras) values["request." + name] = value;
    loading.insert(key);
    const bool fills = NextFills();
    const double at = now + options.loadSeconds;
    if (dialect == AdDialect::AppLovin)
        Schedule(at, Event(AdEventType::Text, key, AppLovinText(format, fills ? "loaded" : "loadfailed")));
    else
        Schedule(at,
                 fills ? Event(AdEventType::Loaded, key) : Event(AdEventType::FailedToLoad, key, "No fill"));
}

bool DesktopAdSdk::IsReady(AdFormat format, const std::string& placement) {
    std::unique_lock lock(mutex);
    const Key key{format, placement};
    if (loaded.contains(key)) return true;
    // Plumo Ads loads its placements by itself, starting when one is first asked for.
    if (dialect == AdDialect::Plumo && !loading.contains(key) && !playing) {
        lock.unlock();
        Load(format, placement, {});
    }
    return false;
}

void DesktopAdSdk::Show(AdFormat format, const std::string& placement) {
    std::lock_guard lock(mutex);
    const Key key{format, placement};
    if (!loaded.erase(key)) return;
    if (format == AdFormat::Banner) {
        values["banner.shown"] = placement;
        return;
    }
    const auto outcome = options.outcomes[shows++ % options.outcomes.size()];
    ScheduleShow(key, format == AdFormat::Rewarded ? outcome : AdOutcome::Complete);
}

void DesktopAdSdk::ScheduleShow(const Key& key, AdOutcome outcome) {
    const auto words = RewardedVocabulary(dialect);
    const bool rewarded = key.first == AdFormat::Rewarded;
    const double length = rewarded ? options.videoSeconds : options.videoSeconds / 2;
    const auto emit = [&](std::optional<AdEventType> type, double offset, std::string_view what,
                          bool endsPlay = false) {
        if (!type) return;
        Schedule(now + offset,
                 Event(*type, key, dialect == AdDialect::AppLovin ? AppLovinText(key.first, what) : ""),
                 endsPlay);
    };
    if (outcome == AdOutcome::FailToShow) {
        emit(words.fail, 0, "close");
        return;
    }
    playing = Playing{key.first, key.second, now, length, outcome};
    for (auto type : words.open) emit(type, 0, "open");
    if (outcome == AdOutcome::Silent) return;
    if (outcome == AdOutcome::Skip) {
        emit(rewarded ? words.skip : std::nullopt, length / 2, "skip");
        emit(words.close, length / 2, "close", true);
        if (!words.close) Schedule(now + length / 2, Event(AdEventType::Text, key, "end"), true);
        return;
    }
    if (outcome == AdOutcome::Click && dialect == AdDialect::AudienceNetwork)
        emit(AdEventType::Clicked, length / 2, "click");
    if (rewarded) emit(words.reward, length, "reward");
    if (rewarded && outcome == AdOutcome::Duplicate) emit(words.reward, length, "reward");
    emit(words.close, length, "close", true);
    if (outcome == AdOutcome::Duplicate) emit(words.close, length, "close");
    if (!words.close) Schedule(now + length, Event(AdEventType::Text, key, "end"), true);
    if (rewarded && outcome == AdOutcome::Late) emit(words.reward, length * 3, "reward");
}

void DesktopAdSdk::Destroy(AdFormat format, const std::string& placement) {
    std::lock_guard lock(mutex);
    const Key key{format, placement};
    loaded.erase(key);
    ++generation[key];
    if (format == AdFormat::Banner && values["banner.shown"] == placement) values.erase("banner.shown");
}

void DesktopAdSdk::SetListener(Listener newListener) {
    std::lock_guard lock(listenerMutex);
    listener = std::move(newListener);
}

std::optional<DesktopAdSdk::Playing> DesktopAdSdk::NowPlaying() const {
    std::lock_guard lock(mutex);
    return playing;
}

void DesktopAdSdk::Schedule(double at, AdEvent event, bool endsPlay) {
    const Key key{event.format, event.placement};
    schedule.insert(Due{at, scheduled++, std::move(event), generation[key], endsPlay});
    wake.notify_all();
}

bool DesktopAdSdk::Apply(const Due& due) {
    const Key key{due.event.format, due.event.placement};
    if (generation[key] != due.generation) return false;
    if (due.endsPlay) playing.reset();
    const auto& event = due.event;
    const bool loadedNow = event.type == AdEventType::Loaded ||
                           (event.type == AdEventType::Text && event.detail.starts_with("LOADED"));
    if (loadedNow) loaded.insert(key);
    if (loadedNow || event.type == AdEventType::FailedToLoad ||
        (event.type == AdEventType::Text && event.detail.starts_with("LOAD")))
        loading.erase(key);
    // The end of a network that reports no close is the stand-in's own mark.
    return !(event.type == AdEventType::Text && event.detail == "end");
}

void DesktopAdSdk::AdvanceTo(double seconds) {
    std::unique_lock lock(mutex);
    if (seconds > now) now = seconds;
    wake.notify_all();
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
