// Starts the install-attribution analytics service; nothing else of it is used.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "platform/signin/SignInServices.h"

namespace vestiqora {

class AttributionManager : public engine::Component {
public:
    // The object whose component receives the service's callbacks.
    static constexpr const char* kCallbackObject = "GameContext";

    AttributionManager(platform::AttributionService& service, std::string developerKey, std::string appId);

protected:
    void Start() override;

private:
    platform::AttributionService& service;
    std::string developerKey;
    std::string appId;
};

}  // namespace vestiqora
