// The device preference store: typed values (string, integer, byte string)
// per key. A missing key, or a key holding another type, answers the
// caller's default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using PreferenceValue = std::variant<std::string, std::int64_t, std::vector<std::byte>>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<PreferenceValue> Get(std::string_view key) = 0;
    // Writes all entries in one transaction: after a crash either all or none
    // are stored. False after logging on failure (the old values stay).
    virtual bool Set(const std::vector<std::pair<std::string, PreferenceValue>>& entries) = 0;
    virtual bool Delete(std::string_view key) = 0;

    std::string GetString(std::string_view key, std::string_view fallback = {});
    std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0);
    std::vector<std::byte> GetBytes(std::string_view key);
};

}  // namespace platform
