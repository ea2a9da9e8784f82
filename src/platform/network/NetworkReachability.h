// Whether the device has a network connection at all.
#pragma once

namespace platform {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability InternetReachability() const = 0;
};

}  // namespace platform
