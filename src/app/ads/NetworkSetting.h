// Loads the ad settings when enabled: the text resource "adsetting", or
// testFile when one is named. Settings that cannot be read stay empty, so
// the manager starts no network.
#pragma once

#include <string>

#include "app/ads/AdSetting.h"
#include "engine/scene/Component.h"

namespace vestiqora {

class NetworkSetting final : public engine::Component {
public:
    static constexpr const char* kResource = "adsetting";

    static const AdSetting& GetSetting() { return adSettings; }

    std::string testFile;
    static AdSetting adSettings;

protected:
    void OnEnable() override;
};

}  // namespace vestiqora
