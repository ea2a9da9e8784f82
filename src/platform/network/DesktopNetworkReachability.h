// Desktop network reachability: a local area network counts as reachable when
// an interface other than loopback is up and running with a routable address.
// A forced answer replaces the check (the "network" setting: on/off/auto).
#pragma once

#include <optional>
#include <string_view>

#include "platform/network/NetworkReachability.h"

struct sockaddr;

namespace platform {

class DesktopNetworkReachability final : public NetworkReachability {
public:
    // true: always reachable via local area network; false: never; nullopt: ask the system.
    explicit DesktopNetworkReachability(std::optional<bool> forced = std::nullopt) : forced(forced) {}

    Reachability InternetReachability() const override;

    // Whether one getifaddrs entry makes the device reachable. Link-local
    // addresses (169.254/16, fe80::/10) do not count: every interface with a
    // carrier has one, with or without a network behind it.
    static bool InterfaceCounts(unsigned flags, const sockaddr* address);

    // The forced answer for a "network" setting: "on" true, "off" false,
    // "auto" or "" nullopt; anything else logs a warning and means "auto".
    static std::optional<bool> ForcedFromSetting(std::string_view setting);

private:
    std::optional<bool> forced;
};

}  // namespace platform
