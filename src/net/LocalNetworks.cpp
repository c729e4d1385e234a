#include "net/LocalNetworks.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace ostrelvale {

namespace {

std::uint32_t HostOrder(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

// Calls visit with each IPv4 entry of the machine's interfaces; with none when the system
// cannot say.
template <typename Visit>
void ForEachIpv4(Visit visit) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) visit(*entry);
    ::freeifaddrs(list);
}

bool IsUpAndOutward(const ifaddrs& entry) {
    return (entry.ifa_flags & IFF_UP) && !(entry.ifa_flags & IFF_LOOPBACK);
}

}  // namespace

std::vector<LocalNetwork> BroadcastNetworks() {
    std::vector<LocalNetwork> networks;
    ForEachIpv4([&](const ifaddrs& entry) {
        if (entry.ifa_netmask == nullptr || !IsUpAndOutward(entry) ||
            !(entry.ifa_flags & IFF_BROADCAST))
            return;
        // The broadcast address is worked out from the mask: an address added without one
        // ("ip addr add 10.0.0.1/24") has none recorded, yet its network broadcasts all the same.
        const LocalNetwork network{HostOrder(entry.ifa_addr), HostOrder(entry.ifa_netmask)};
        if (~network.mask > 1) networks.push_back(network);
    });
    return networks;
}

std::vector<LocalNetwork> OwnNetworks() {
    std::vector<LocalNetwork> networks;
    ForEachIpv4([&](const ifaddrs& entry) {
        const std::uint32_t mask = entry.ifa_netmask ? HostOrder(entry.ifa_netmask) : ~0u;
        networks.push_back({HostOrder(entry.ifa_addr), mask});
    });
    return networks;
}

std::vector<sf::IpAddress> LocalAddresses() {
    std::vector<sf::IpAddress> addresses;
    ForEachIpv4([&](const ifaddrs& entry) {
        if (!IsUpAndOutward(entry)) return;
        const sf::IpAddress address(HostOrder(entry.ifa_addr));
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    });
    return addresses;
}

sf::IpAddress DefaultGateway() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // the heading
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string device;
        unsigned long destination = 1, gateway = 0;
        if ((fields >> device >> std::hex >> destination >> gateway) && destination == 0 &&
            gateway != 0)
            // As the kernel wrote it: in network byte order.
            return sf::IpAddress(ntohl(static_cast<std::uint32_t>(gateway)));
    }
    return sf::IpAddress::None;
}

sf::IpAddress RouteAddress() {
    // The system picks the source address for the default gateway when a datagram socket is
    // pointed at it; nothing is sent.
    const sf::IpAddress gateway = DefaultGateway();
    if (gateway != sf::IpAddress::None) {
        const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in router{};
        router.sin_family = AF_INET;
        router.sin_port = htons(9);
        router.sin_addr.s_addr = htonl(gateway.toInteger());
        sockaddr_in own{};
        socklen_t size = sizeof own;
        const bool found =
            probe >= 0 &&
            ::connect(probe, reinterpret_cast<const sockaddr*>(&router), sizeof router) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&own), &size) == 0;
        if (probe >= 0) ::close(probe);
        if (found) return sf::IpAddress(ntohl(own.sin_addr.s_addr));
    }
    const std::vector<sf::IpAddress> addresses = LocalAddresses();
    return addresses.empty() ? sf::IpAddress::LocalHost : addresses.front();
}

bool IsPublicAddress(const sf::IpAddress& address) {
    struct Range {
        std::uint32_t first;
        int bits;
    };
    constexpr Range NotPublic[] = {
        {0x00000000, 8},   // this network
        {0x0A000000, 8},   // private
        {0x64400000, 10},  // shared, behind a provider's translation
        {0x7F000000, 8},   // loopback
        {0xA9FE0000, 16},  // link-local
        {0xAC100000, 12},  // private
        {0xC0000000, 24},  // protocol assignments
        {0xC0000200, 24},  // documentation
        {0xC0A80000, 16},  // private
        {0xC6120000, 15},  // benchmarking
        {0xC6336400, 24},  // documentation
        {0xCB007100, 24},  // documentation
        {0xE0000000, 3},   // multicast and reserved
    };
    const std::uint32_t value = address.toInteger();
    return std::none_of(std::begin(NotPublic), std::end(NotPublic), [value](const Range& range) {
        return (value >> (32 - range.bits)) == (range.first >> (32 - range.bits));
    });
}

}  // namespace ostrelvale
