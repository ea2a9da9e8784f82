// The sign-in services the app is built with: one provider per kind of
// account and the install-attribution service, which is only started.
#pragma once

#include <string>

namespace platform {

class SignInProvider;

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void SetDeveloperKey(std::string key) = 0;
    virtual void SetAppId(std::string appId) = 0;
    virtual void Init(std::string developerKey, std::string callbackObject) = 0;
};

struct SignInServices {
    SignInProvider& google;
    SignInProvider& facebook;
    SignInProvider& apple;
    SignInProvider& gameCenter;
    AttributionService& attribution;
    // The settings of the real providers, handed to the app's components.
    std::string googleWebClientId;
    std::string attributionDeveloperKey;
    std::string attributionAppId;
};

}  // namespace platform
