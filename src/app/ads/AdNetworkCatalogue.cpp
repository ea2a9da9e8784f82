/*
 * Ties the network names of the ad settings to functions that build the matching adapters, so a
 * caller can look up a name without knowing the adapter classes.
 */
#include "app/ads/AdNetworkCatalogue.h"

#include <array>

#include "app/ads/AdMob.h"
#include "app/ads/AppLovinNetwork.h"
#include "app/ads/FBAudienceNetwork.h"
#include "app/ads/PlumoAdsNetwork.h"

namespace vestiqora {
namespace {

// Returning the base pointer gives each instantiation one signature, which the table's function
// pointer needs.
template <class N>
std::unique_ptr<AdNetwork> Make(AdManager& manager, platform::AdSdk& sdk) {
    return std::make_unique<N>(manager, sdk);
}

// Names are exact: another letter case is an unknown network.
constexpr std::array kNetworks{
    AdNetworkEntry{"admob", &Make<AdMob>},
    AdNetworkEntry{"plumoads", &Make<PlumoAdsNetwork>},
    AdNetworkEntry{"fbaudiencenetwork", &Make<FBAudienceNetwork>},
    AdNetworkEntry{"applovin", &Make<AppLovinNetwork>},
};

}  // namespace

// The span views static storage, so it stays valid after the call.
std::span<const AdNetworkEntry> AdNetworkCatalogue() { return kNetworks; }

}  // namespace vestiqora
