#include "platform/device/DeviceInfo.h"

#include <cstdlib>

namespace platform {

DesktopDeviceInfo::DesktopDeviceInfo(std::string locale) : localeOverride(std::move(locale)) {}

SystemLanguage DesktopDeviceInfo::Language() const {
    if (!localeOverride.empty()) return LanguageFromLocale(localeOverride);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return LanguageFromLocale(value);
    return SystemLanguage::Unknown;
}

}  // namespace platform
