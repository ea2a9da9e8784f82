// The desktop's install-attribution service: there is no store install to
// attribute here, so it keeps what it was started with and reports nothing.
#pragma once

#include <mutex>
#include <string>

#include "platform/signin/SignInServices.h"

namespace platform {

class DesktopAttribution final : public AttributionService {
public:
    void SetDeveloperKey(std::string key) override;
    void SetAppId(std::string appId) override;
    void Init(std::string developerKey, std::string callbackObject) override;

    bool Started() const;
    std::string AppId() const;

private:
    mutable std::mutex mutex;
    std::string developerKey;
    std::string appId;
    std::string callbackObject;
    bool started = false;
};

}  // namespace platform
