// The ad adapters by the network names of the ad settings, in one table.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace platform {
class AdSdk;
}

namespace vestiqora {

class AdManager;
class AdNetwork;

struct AdNetworkEntry {
    std::string_view networkName;
    std::unique_ptr<AdNetwork> (*make)(AdManager& manager, platform::AdSdk& sdk);
};

std::span<const AdNetworkEntry> AdNetworkCatalogue();

}  // namespace vestiqora
