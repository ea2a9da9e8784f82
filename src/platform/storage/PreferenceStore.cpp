/*
 * Turns the optional variant that the virtual Get returns into typed answers, so a backend
 * supplies only Get.
 */
#include "platform/storage/PreferenceStore.h"

namespace platform {
namespace {

template <class T>
T ValueOr(const std::optional<PreferenceValue>& value, T fallback) {
    // Nothing is converted: a stored string "7" read through GetInt gives the fallback, not 7.
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return fallback;
}

}  // namespace

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) {
    return ValueOr(Get(key), std::string(fallback));
}

std::int64_t PreferenceStore::GetInt(std::string_view key, std::int64_t fallback) {
    return ValueOr(Get(key), fallback);
}

std::vector<std::byte> PreferenceStore::GetBytes(std::string_view key) {
    return ValueOr(Get(key), std::vector<std::byte>{});
}

}  // namespace platform
