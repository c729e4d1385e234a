#include "net/LocalNetworks.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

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

std::vector<std::uint32_t> OwnAddresses() {
    std::vector<std::uint32_t> addresses;
    ForEachIpv4([&](const ifaddrs& entry) { addresses.push_back(HostOrder(entry.ifa_addr)); });
    return addresses;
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

}  // namespace ostrelvale
