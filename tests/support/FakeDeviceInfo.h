// A device whose language the test chooses.
#pragma once

#include "platform/device/DeviceInfo.h"

namespace testsupport {

class FakeDeviceInfo final : public platform::DeviceInfo {
public:
    platform::SystemLanguage language = platform::SystemLanguage::English;
    platform::SystemLanguage Language() const override { return language; }
};

}  // namespace testsupport
