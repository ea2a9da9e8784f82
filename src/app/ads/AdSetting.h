// The ad settings records, read from the text resource "adsetting": the
// networks in mediation order and each network's placements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vestiqora {

struct AdSource {
    std::string type;  // "banner", "interstitial" or "reward"
    std::string appid;
    std::string position;

    void Print() const;
};

struct AdNetworkSetting {
    std::string networkName;
    std::string appID;
    std::vector<AdSource> adSources;

    void Print() const;
};

struct AdSetting {
    int32_t interstitialDelay = 0;
    int32_t rewardVideoDelay = 0;
    int32_t bannerRollDelay = 0;
    std::vector<AdNetworkSetting> adNetworkSettings;

    void Print() const;

    // Maps the JSON object by member name; missing members keep their
    // defaults. Text that is not such an object, or whose members have the
    // wrong types, gives nullopt and the reason in error.
    static std::optional<AdSetting> FromJson(std::string_view text, std::string& error);
};

}  // namespace vestiqora
