#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>

namespace ostrelvale {

constexpr unsigned short NetworkPort = 4567;

// Where the client connects, the port of both roles, and how long the connection waits.
struct NetSettings {
    sf::IpAddress serverAddress = sf::IpAddress::LocalHost;
    unsigned short port = NetworkPort;
    // Whether C, while nothing answers at the server address, looks for a waiting copy on the
    // local networks and joins the first that answers. The command line asks for it when it
    // names no address.
    bool findServer = false;
    // A server that does not answer a connect within this is taken as absent for this try.
    std::chrono::milliseconds connectLimit{3000};
    // A connected peer silent this long is taken as gone. Well above the longest frame a live
    // copy takes, so a slow copy is never dropped.
    std::chrono::milliseconds silenceLimit{10000};
    // Keeps the copy in lockstep, its records unmarked, whatever its partner can do.
    bool lockstep = false;
};

}  // namespace ostrelvale
