/*
 * Answers the device's language from an override or the locale environment, and its UTC offset
 * from the C library's local time.
 */
#include "platform/device/DeviceInfo.h"

#include <cstdlib>
#include <ctime>

namespace platform {

DesktopDeviceInfo::DesktopDeviceInfo(std::string locale) : localeOverride(std::move(locale)) {}

SystemLanguage DesktopDeviceInfo::Language() const {
    if (!localeOverride.empty()) return LanguageFromLocale(localeOverride);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return LanguageFromLocale(value);
    return SystemLanguage::Unknown;
}

std::chrono::minutes DesktopDeviceInfo::UtcOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::chrono::minutes(0);
    // tm_gmtoff counts seconds east of UTC with daylight saving included: 19800 becomes 330
    // minutes, -12600 becomes -210.
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

}  // namespace platform
