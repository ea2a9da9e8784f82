// An ad SDK the test drives: it records what the app asked, reports ready
// for the placements the test marks, and sends the events the test emits
// (from any thread) to the app's listener.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace testsupport {

class FakeAdSdk final : public platform::AdSdk {
public:
    struct LoadCall {
        platform::AdFormat format;
        std::string placement;
        platform::AdExtras extras;
    };

    void Initialize(const std::string& appId) override { initializedWith.push_back(appId); }
    void SetValue(const std::string& key, const std::string& value) override { values[key] = value; }
    void Load(platform::AdFormat format, const std::string& placement,
              const platform::AdExtras& extras) override {
        loads.push_back({format, placement, extras});
    }
    bool IsReady(platform::AdFormat format, const std::string& placement) override {
        return ready.contains({format, placement});
    }
    // Shows are numbered from 1, as their events carry them.
    std::uint64_t Show(platform::AdFormat format, const std::string& placement) override {
        shows.emplace_back(format, placement);
        return ++lastShow;
    }
    void Destroy(platform::AdFormat format, const std::string& placement) override {
        destroyed.emplace_back(format, placement);
    }
    void SetListener(Listener newListener) override {
        std::lock_guard lock(mutex);
        listener = std::move(newListener);
    }

    // Safe from any thread, as an SDK thread would call it.
    void Emit(platform::AdEvent event) {
        std::lock_guard lock(mutex);
        if (listener) listener(event);
    }
    // An event of the last show (of a load while nothing was shown).
    void Emit(platform::AdEventType type, platform::AdFormat format, const std::string& placement,
              std::string detail = {}) {
        EmitOf(lastShow, type, format, placement, std::move(detail));
    }
    void EmitOf(std::uint64_t show, platform::AdEventType type, platform::AdFormat format,
                const std::string& placement, std::string detail = {}) {
        Emit(platform::AdEvent{type, format, placement, std::move(detail), 1, show});
    }
    int LoadsOf(const std::string& placement) const {
        int count = 0;
        for (const auto& call : loads) count += call.placement == placement;
        return count;
    }

    std::vector<std::string> initializedWith;
    std::map<std::string, std::string> values;
    std::vector<LoadCall> loads;
    std::set<std::pair<platform::AdFormat, std::string>> ready;
    std::vector<std::pair<platform::AdFormat, std::string>> shows, destroyed;

    std::atomic<std::uint64_t> lastShow = 0;

private:
    std::mutex mutex;
    Listener listener;
};

class FakeAdSdks final : public platform::AdSdks {
public:
    platform::AdSdk* Find(std::string_view networkName) override {
        for (auto& [name, sdk] : sdks)
            if (name == networkName) return &sdk;
        return nullptr;
    }
    FakeAdSdks() {
        for (const char* name : {"admob", "applovin", "fbaudiencenetwork", "plumoads"})
            sdks.try_emplace(name);
    }
    FakeAdSdk& operator[](const std::string& name) { return sdks.at(name); }

    std::map<std::string, FakeAdSdk, std::less<>> sdks;
};

}  // namespace testsupport
