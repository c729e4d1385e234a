#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <vector>

namespace ostrelvale {

// This computer's IPv4 addresses that another computer could connect to: those of every
// interface that is up, loopback left out, each once, in the system's order. Empty when the
// computer has none, or when the system cannot say.
std::vector<sf::IpAddress> LocalAddresses();

}  // namespace ostrelvale
