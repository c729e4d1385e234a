#include "net/LocalNetworks.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace ostrelvale {

namespace {

std::uint32_t HostOrder(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

bool IsIpv4(const ifaddrs& entry) {
    return entry.ifa_addr != nullptr && entry.ifa_addr->sa_family == AF_INET;
}

}  // namespace

std::vector<LocalNetwork> BroadcastNetworks() {
    std::vector<LocalNetwork> networks;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return networks;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (!IsIpv4(*entry) || entry->ifa_netmask == nullptr || !(flags & IFF_UP) ||
            !(flags & IFF_BROADCAST) || (flags & IFF_LOOPBACK))
            continue;
        // The broadcast address is worked out from the mask: an address added without one
        // ("ip addr add 10.0.0.1/24") has none recorded, yet its network broadcasts all the same.
        const LocalNetwork network{HostOrder(entry->ifa_addr), HostOrder(entry->ifa_netmask)};
        if (~network.mask > 1) networks.push_back(network);
    }
    ::freeifaddrs(list);
    return networks;
}

std::vector<std::uint32_t> OwnAddresses() {
    std::vector<std::uint32_t> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
        if (IsIpv4(*entry)) addresses.push_back(HostOrder(entry->ifa_addr));
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace ostrelvale
