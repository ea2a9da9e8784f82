/*
 * Passes the key and app id to the service, then initialises it with the name of the object that
 * receives its callbacks.
 */
#include "app/online/AttributionManager.h"

namespace vestiqora {

AttributionManager::AttributionManager(platform::AttributionService& analytics, std::string key,
                                       std::string id)
    : service(analytics), developerKey(std::move(key)), appId(std::move(id)) {}

void AttributionManager::Start() {
    service.SetDeveloperKey(developerKey);
    service.SetAppId(appId);
    service.Init(developerKey, kCallbackObject);
}

}  // namespace vestiqora
