// A network the test switches on and off.
#pragma once

#include "platform/network/NetworkReachability.h"

namespace testsupport {

class FakeNetworkReachability final : public platform::NetworkReachability {
public:
    platform::Reachability reachability = platform::Reachability::ReachableViaLocalAreaNetwork;
    platform::Reachability InternetReachability() const override { return reachability; }
};

}  // namespace testsupport
