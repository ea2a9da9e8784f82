// The desktop's install-attribution service: there is no store install to
// attribute on the desktop, so starting it reports nothing anywhere.
#pragma once

#include <string>

#include "platform/signin/SignInServices.h"

namespace platform {

class DesktopAttribution final : public AttributionService {
public:
    void SetDeveloperKey(std::string) override {}
    void SetAppId(std::string) override {}
    void Init(std::string, std::string) override {}
};

}  // namespace platform
