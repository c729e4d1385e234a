#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <cstdint>
#include <vector>

namespace ostrelvale {

// An IPv4 network this machine is on, in host byte order.
struct LocalNetwork {
    std::uint32_t address = 0;  // this machine's own address on it
    std::uint32_t mask = 0;

    std::uint32_t Broadcast() const { return address | ~mask; }
    bool Holds(std::uint32_t other) const { return (other & mask) == (address & mask); }
};

// The networks a broadcast can reach: IPv4 interfaces that are up and can broadcast, loopback
// and single-address networks left out. Empty when the system cannot say.
std::vector<LocalNetwork> BroadcastNetworks();

// The network of every IPv4 address of this machine's interfaces, loopback included.
std::vector<LocalNetwork> OwnNetworks();

// This computer's IPv4 addresses that another computer could connect to: those of every
// interface that is up, loopback left out, each once, in the system's order. Empty when the
// computer has none, or when the system cannot say.
std::vector<sf::IpAddress> LocalAddresses();

// The gateway of this computer's default route, its home router; None when it has none.
sf::IpAddress DefaultGateway();

// This computer's address on the network of its default route, where its router is; else its
// first address another computer could connect to; else the loopback address.
sf::IpAddress RouteAddress();

// Whether the address can be reached from the internet: none of the private, shared
// (carrier-grade translation), link-local, loopback or reserved ranges.
bool IsPublicAddress(const sf::IpAddress& address);

}  // namespace ostrelvale
