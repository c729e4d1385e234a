/*
 * Walks the linked list that getifaddrs allocates, filters and converts its entries, and frees it
 * once the addresses are copied out.
 */
#include "net/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace ostrelvale {

std::vector<sf::IpAddress> LocalAddresses() {
    std::vector<sf::IpAddress> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // ifa_addr can be null, so it is tested before the family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        sockaddr_in ipv4{};
        std::copy_n(reinterpret_cast<const char*>(entry->ifa_addr), sizeof ipv4,
                    reinterpret_cast<char*>(&ipv4));
        const sf::IpAddress address(ntohl(ipv4.sin_addr.s_addr));
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace ostrelvale
