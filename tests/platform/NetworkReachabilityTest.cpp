/*
 * Checks how the desktop decides whether the network is reachable. An answer can be forced, either
 * directly or from a text setting; otherwise the network interfaces are examined. The rule for a
 * single interface is tested on made-up flags and addresses, so those results do not depend on the
 * machine, while the real check is held just to its range of answers.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/network/DesktopNetworkReachability.h"
#include "support/PlatformLogCapture.h"

namespace {

using platform::DesktopNetworkReachability;
using platform::Reachability;

TEST(DesktopNetworkReachability, AForcedAnswerReplacesTheCheck) {
    EXPECT_EQ(DesktopNetworkReachability(true).InternetReachability(),
              Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(DesktopNetworkReachability(false).InternetReachability(), Reachability::NotReachable);
}

TEST(DesktopNetworkReachability, TheNetworkSettingMapsToAForcedAnswer) {
    testsupport::PlatformLogCapture log;
    // An empty optional means that no answer is forced. The match is case-sensitive, and of the
    // unforced settings auto and the empty text are accepted silently while ON and yes each log a
    // warning.
    const std::pair<std::string_view, std::optional<bool>> cases[] = {
        {"on", true},       {"off", false},       {"auto", std::nullopt},
        {"", std::nullopt}, {"ON", std::nullopt}, {"yes", std::nullopt},
    };
    for (const auto& [setting, forced] : cases)
        EXPECT_EQ(DesktopNetworkReachability::ForcedFromSetting(setting), forced) << setting;
    EXPECT_EQ(log.Count(platform::LogSeverity::Warning), 2u) << "ON and yes are not settings";
    EXPECT_TRUE(log.Contains(platform::LogSeverity::Warning, {"\"yes\""}));
}

TEST(DesktopNetworkReachability, OnlyAnUpAndRunningNonLoopbackInterfaceWithARoutableAddressCounts) {
    // The text must be a valid address: inet_pton's result is not checked, and a bad one would
    // leave 0.0.0.0.
    const auto v4 = [](const char* text) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, text, &address.sin_addr);
        return address;
    };
    const auto v6 = [](const char* text) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, text, &address.sin6_addr);
        return address;
    };
    // These need names because the table stores pointers to them; a temporary would be gone before
    // the loop reads it.
    const sockaddr_in lan = v4("192.168.1.20"), loopback4 = v4("127.0.0.1"), linkLocal4 = v4("169.254.7.1"),
                      any4 = v4("0.0.0.0");
    const sockaddr_in6 global6 = v6("2001:db8::5"), linkLocal6 = v6("fe80::1"), loopback6 = v6("::1");
    // Linux also lists interfaces with a link-layer address, which says nothing about an IP route.
    sockaddr packet{};
    packet.sa_family = AF_PACKET;
    const unsigned live = IFF_UP | IFF_RUNNING;
    const auto asAddress = [](const auto& address) { return reinterpret_cast<const sockaddr*>(&address); };
    // The rejected rows start from a live LAN interface and spoil the flags, the address or both.
    // The LAN address on a loopback interface shows that the flag alone is enough to reject.
    const struct {
        const char* what;
        unsigned flags;
        const sockaddr* address;
        bool counts;
    } cases[] = {
        {"wired IPv4", live, asAddress(lan), true},
        {"global IPv6", live, asAddress(global6), true},
        {"loopback", live | IFF_LOOPBACK, asAddress(loopback4), false},
        {"LAN address on a loopback interface", live | IFF_LOOPBACK, asAddress(lan), false},
        {"up without carrier", IFF_UP, asAddress(lan), false},
        {"running but down", IFF_RUNNING, asAddress(lan), false},
        {"IPv4 link-local", live, asAddress(linkLocal4), false},
        {"IPv6 link-local", live, asAddress(linkLocal6), false},
        {"IPv6 loopback address", live, asAddress(loopback6), false},
        {"unspecified IPv4", live, asAddress(any4), false},
        {"link-layer entry", live, &packet, false},
        {"no address", live, nullptr, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(DesktopNetworkReachability::InterfaceCounts(entry.flags, entry.address), entry.counts)
            << entry.what;
}

TEST(DesktopNetworkReachability, TheRealCheckAnswersADesktopValue) {
    // The answer depends on the machine running the test, so either of the two values passes.
    const auto answer = DesktopNetworkReachability().InternetReachability();
    EXPECT_TRUE(answer == Reachability::NotReachable || answer == Reachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
