#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "net/DatagramSocket.h"
#include "net/LocalNetworks.h"

namespace ostrelvale {

// A server that answered the query: where the client connects.
struct FoundServer {
    sf::IpAddress address;
    unsigned short port = 0;
};

// Looks for a waiting server on the local networks: broadcasts the discovery query on each
// network this machine is on, at most once a QueryPeriod, and takes the first answer that is
// well formed, names a port and comes from one of the networks it asked. Nothing waits: each
// look sends what is due and reads what has come.
class DiscoverySearch {
public:
    static constexpr std::chrono::seconds QueryPeriod{1};
    using Networks = std::function<std::vector<LocalNetwork>()>;

    // networks: where to ask, looked up again for every query.
    explicit DiscoverySearch(Networks networks = BroadcastNetworks)
        : networks_(std::move(networks)) {}
    ~DiscoverySearch() { Stop(); }
    DiscoverySearch(const DiscoverySearch&) = delete;
    DiscoverySearch& operator=(const DiscoverySearch&) = delete;

    // Queries at the port when a query is due; the first acceptable answer so far, if any.
    std::optional<FoundServer> Look(unsigned short port);
    // Closes the socket and forgets the networks asked; the next look queries at once.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    void Query(unsigned short port);
    std::optional<FoundServer> ReadAnswers();

    Networks networks_;
    DatagramSocket socket_;  // bound at the first query, to a free port
    std::vector<LocalNetwork> asked_;
    std::optional<Clock::time_point> lastQuery_;
};

}  // namespace ostrelvale
