/*
 * Loads the ad settings into one static record that other code reads through GetSetting, so this
 * component must be enabled before the networks are started.
 */
#include "app/ads/NetworkSetting.h"

#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/SceneHost.h"

namespace vestiqora {

AdSetting NetworkSetting::adSettings;

void NetworkSetting::OnEnable() {
    const std::string name = testFile.empty() ? kResource : testFile;
    // Cleared before loading, so a failure after an earlier success does not leave the old
    // networks in place.
    adSettings = {};
    const auto text = GetHost().Resources().LoadText(name);
    if (!text) {
        engine::Logger::LogError("Ad settings \"" + name + "\" not found; no ad network starts");
        return;
    }
    std::string error;
    auto setting = AdSetting::FromJson(*text, error);
    if (!setting) {
        engine::Logger::LogError("Ad settings \"" + name + "\" unreadable: " + error +
                                 "; no ad network starts");
        return;
    }
    // Replaced only after the whole text was read.
    adSettings = std::move(*setting);
    adSettings.Print();
}

}  // namespace vestiqora
