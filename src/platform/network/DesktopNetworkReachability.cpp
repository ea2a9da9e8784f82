/*
 * Answers whether the machine is online by looking only at its own interfaces; no packet is sent.
 * A forced answer wins; otherwise the entries from getifaddrs go through InterfaceCounts until one
 * passes. Nothing is cached, so without a forced answer the system is asked again on each call.
 */
#include "platform/network/DesktopNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/log/PlatformLog.h"

namespace platform {

bool DesktopNetworkReachability::InterfaceCounts(unsigned flags, const sockaddr* address) {
    // getifaddrs may give an entry without an address, so the null test must come before sa_family
    // is read.
    if (!address || (flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) return false;
    if (address->sa_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t host = ntohl(ipv4->sin_addr.s_addr);
        return host != INADDR_ANY && (host >> 16) != 0xA9FE;  // 169.254/16
    }
    if (address->sa_family == AF_INET6) {
        const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_UNSPECIFIED(&ipv6->sin6_addr) && !IN6_IS_ADDR_LINKLOCAL(&ipv6->sin6_addr) &&
               !IN6_IS_ADDR_LOOPBACK(&ipv6->sin6_addr);
    }
    return false;
}

Reachability DesktopNetworkReachability::InternetReachability() const {
    // Tests whether an answer is forced, not which one: a forced false must also return here.
    if (forced) return *forced ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        LogWarning("Cannot list the network interfaces: " +
                   std::error_code(errno, std::generic_category()).message() + "; assuming no network");
        return Reachability::NotReachable;
    }
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next)
        reachable = InterfaceCounts(entry->ifa_flags, entry->ifa_addr);
    ::freeifaddrs(interfaces);
    return reachable ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

std::optional<bool> DesktopNetworkReachability::ForcedFromSetting(std::string_view setting) {
    if (setting == "on") return true;
    if (setting == "off") return false;
    if (setting != "auto" && !setting.empty())
        LogWarning("Unknown network setting \"" + std::string(setting) + "\" (on, off or auto); using auto");
    return std::nullopt;
}

}  // namespace platform
