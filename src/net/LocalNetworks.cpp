#include "net/LocalNetworks.h"

#ifdef _WIN32
#include <winsock2.h>
// The IP helper declares its calls only after Winsock's header.
#include <iphlpapi.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fstream>
#include <sstream>
#include <string>
#endif

#include <algorithm>
#include <iterator>
#include <optional>

#include "net/Sockets.h"

namespace ostrelvale {

namespace {

// One IPv4 address of one of this machine's interfaces, as the system describes it.
struct InterfaceAddress {
    std::uint32_t address = 0;          // in host byte order
    std::optional<std::uint32_t> mask;  // none when the system records none
    bool up = false;
    bool loopback = false;
    bool broadcasts = false;  // the interface can broadcast: no loopback, tunnel or point-to-point
};

#ifdef _WIN32

// The adapters' unicast IPv4 addresses, in the system's order; none when it cannot say.
std::vector<InterfaceAddress> InterfaceAddresses() {
    constexpr ULONG Skipped = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                              GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    // The size asked for grows to what the system says it needs, for as many adapters as come
    // between the two calls.
    std::vector<unsigned char> buffer(16 * 1024);
    ULONG size = static_cast<ULONG>(buffer.size());
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int tries = 0; tries < 3 && result == ERROR_BUFFER_OVERFLOW; ++tries) {
        buffer.resize(size);
        result =
            ::GetAdaptersAddresses(AF_INET, Skipped, nullptr,
                                   reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    std::vector<InterfaceAddress> addresses;
    if (result != NO_ERROR) return addresses;
    for (const IP_ADAPTER_ADDRESSES* adapter =
             reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
         adapter != nullptr; adapter = adapter->Next) {
        const bool loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
        const bool pointToPoint =
            adapter->IfType == IF_TYPE_PPP || adapter->IfType == IF_TYPE_TUNNEL;
        for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress;
             unicast != nullptr; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET) continue;
            const unsigned bits = std::min<unsigned>(unicast->OnLinkPrefixLength, 32);
            InterfaceAddress entry;
            entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
            entry.mask = bits == 0 ? 0u : ~0u << (32 - bits);
            entry.up = adapter->OperStatus == IfOperStatusUp;
            entry.loopback = loopback;
            entry.broadcasts = !loopback && !pointToPoint;
            addresses.push_back(entry);
        }
    }
    return addresses;
}

// The next hop of the default route of least metric; None when there is none.
sf::IpAddress SystemDefaultGateway() {
    ULONG size = 0;
    if (::GetIpForwardTable(nullptr, &size, TRUE) != ERROR_INSUFFICIENT_BUFFER)
        return sf::IpAddress::None;
    std::vector<unsigned char> buffer(size);
    auto* table = reinterpret_cast<MIB_IPFORWARDTABLE*>(buffer.data());
    if (::GetIpForwardTable(table, &size, TRUE) != NO_ERROR) return sf::IpAddress::None;
    const MIB_IPFORWARDROW* best = nullptr;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_IPFORWARDROW& row = table->table[i];
        if (row.dwForwardDest == 0 && row.dwForwardMask == 0 && row.dwForwardNextHop != 0 &&
            (!best || row.dwForwardMetric1 < best->dwForwardMetric1))
            best = &row;
    }
    // As the system gives it: in network byte order.
    return best ? sf::IpAddress(ntohl(best->dwForwardNextHop)) : sf::IpAddress::None;
}

#else

std::uint32_t HostOrder(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

// The interfaces' IPv4 entries, in the system's order; none when it cannot say.
std::vector<InterfaceAddress> InterfaceAddresses() {
    std::vector<InterfaceAddress> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        InterfaceAddress address;
        address.address = HostOrder(entry->ifa_addr);
        if (entry->ifa_netmask != nullptr) address.mask = HostOrder(entry->ifa_netmask);
        address.up = (entry->ifa_flags & IFF_UP) != 0;
        address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        address.broadcasts = (entry->ifa_flags & IFF_BROADCAST) != 0;
        addresses.push_back(address);
    }
    ::freeifaddrs(list);
    return addresses;
}

// The gateway of the first default route the kernel lists; None when there is none.
sf::IpAddress SystemDefaultGateway() {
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

#endif

bool IsUpAndOutward(const InterfaceAddress& entry) {
    return entry.up && !entry.loopback;
}

}  // namespace

std::vector<LocalNetwork> BroadcastNetworks() {
    std::vector<LocalNetwork> networks;
    for (const InterfaceAddress& entry : InterfaceAddresses()) {
        if (!entry.mask || !IsUpAndOutward(entry) || !entry.broadcasts) continue;
        // The broadcast address is worked out from the mask: an address added without one
        // ("ip addr add 10.0.0.1/24") has none recorded, yet its network broadcasts all the same.
        const LocalNetwork network{entry.address, *entry.mask};
        if (~network.mask > 1) networks.push_back(network);
    }
    return networks;
}

std::vector<LocalNetwork> OwnNetworks() {
    std::vector<LocalNetwork> networks;
    for (const InterfaceAddress& entry : InterfaceAddresses())
        networks.push_back({entry.address, entry.mask.value_or(~0u)});
    return networks;
}

std::vector<sf::IpAddress> LocalAddresses() {
    std::vector<sf::IpAddress> addresses;
    for (const InterfaceAddress& entry : InterfaceAddresses()) {
        if (!IsUpAndOutward(entry)) continue;
        const sf::IpAddress address(entry.address);
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    }
    return addresses;
}

sf::IpAddress DefaultGateway() {
    return SystemDefaultGateway();
}

sf::IpAddress RouteAddress() {
    // The system picks the source address for the default gateway; nothing is sent.
    const sf::IpAddress gateway = DefaultGateway();
    if (gateway != sf::IpAddress::None)
        if (const std::optional<sf::IpAddress> own = Sockets::SourceTowards(gateway)) return *own;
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
