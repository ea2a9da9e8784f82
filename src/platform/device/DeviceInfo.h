// What the app asks of the device itself: its language and its offset from UTC.
#pragma once

#include <chrono>
#include <string>

#include "platform/device/SystemLanguage.h"

namespace platform {

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual SystemLanguage Language() const = 0;
    // The local time's current offset from UTC (east positive).
    virtual std::chrono::minutes UtcOffset() const = 0;
};

// Desktop: the language of the process's locale environment (LC_ALL, then
// LC_MESSAGES, then LANG), unless an override is given.
class DesktopDeviceInfo final : public DeviceInfo {
public:
    explicit DesktopDeviceInfo(std::string localeOverride = {});
    SystemLanguage Language() const override;
    std::chrono::minutes UtcOffset() const override;

private:
    std::string localeOverride;
};

}  // namespace platform
