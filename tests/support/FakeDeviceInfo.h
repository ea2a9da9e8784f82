// A device whose language and UTC offset the test chooses.
#pragma once

#include <chrono>

#include "platform/device/DeviceInfo.h"

namespace testsupport {

class FakeDeviceInfo final : public platform::DeviceInfo {
public:
    platform::SystemLanguage language = platform::SystemLanguage::English;
    platform::SystemLanguage Language() const override { return language; }
    std::chrono::minutes utcOffset{0};
    std::chrono::minutes UtcOffset() const override { return utcOffset; }
};

}  // namespace testsupport
