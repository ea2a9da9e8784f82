// Preferences in memory. failWrites makes Set and Delete fail (logged,
// nothing changed), as a full disk would.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/log/PlatformLog.h"
#include "platform/storage/PreferenceStore.h"

namespace testsupport {

// Get, Set and Delete all work on one public map, which a test may also fill or read directly.
// Both writers check failWrites before touching the map, so a failing Set applies none of its
// entries, while Get keeps working.
class FakePreferenceStore final : public platform::PreferenceStore {
public:
    std::map<std::string, platform::PreferenceValue, std::less<>> values;
    bool failWrites = false;

    std::optional<platform::PreferenceValue> Get(std::string_view key) override {
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    bool Set(const std::vector<std::pair<std::string, platform::PreferenceValue>>& entries) override {
        if (failWrites) {
            platform::LogError("FakePreferenceStore: Set failed (failWrites)");
            return false;
        }
        // Keys not listed keep their values; if a key is listed twice, the later entry wins.
        for (const auto& [key, value] : entries) values[key] = value;
        return true;
    }
    bool Delete(std::string_view key) override {
        if (failWrites) {
            platform::LogError("FakePreferenceStore: Delete failed (failWrites)");
            return false;
        }
        // Deleting an absent key counts as success.
        if (const auto found = values.find(key); found != values.end()) values.erase(found);
        return true;
    }
};

}  // namespace testsupport
