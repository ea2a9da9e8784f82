/*
 * Keeps the developer key, the app id and the callback object in memory and sends nothing. Init
 * also replaces a key set earlier and marks the service as started; one mutex guards every access
 * here.
 */
#include "platform/signin/DesktopAttribution.h"

namespace platform {

void DesktopAttribution::SetDeveloperKey(std::string key) {
    std::lock_guard lock(mutex);
    developerKey = std::move(key);
}

void DesktopAttribution::SetAppId(std::string id) {
    std::lock_guard lock(mutex);
    appId = std::move(id);
}

void DesktopAttribution::Init(std::string key, std::string object) {
    std::lock_guard lock(mutex);
    developerKey = std::move(key);
    callbackObject = std::move(object);
    started = true;
}

bool DesktopAttribution::Started() const {
    std::lock_guard lock(mutex);
    return started;
}

std::string DesktopAttribution::AppId() const {
    std::lock_guard lock(mutex);
    return appId;
}

}  // namespace platform
