#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "net/Connection.h"
#include "net/DiscoverySearch.h"
#include "net/NetSettings.h"
#include "net/Sockets.h"

namespace ostrelvale {

// A client's way to its server: a connect to the server's address or, when nobody answers there
// and the client may find its server (NetSettings::findServer), to one that answered on the
// local network. A connect gives up after the connect limit. A found server that sends no record
// within FoundLimit is no game: it is left, and the search goes on without it for the rest of
// the run. Nothing waits: each poll looks at the connect under way.
class Finder {
public:
    static constexpr std::chrono::seconds FoundLimit{3};
    using Clock = std::chrono::steady_clock;

    // Where a connect goes; a found server is one that answered on the local network.
    struct Target {
        sf::IpAddress address;
        unsigned short port = 0;
        bool found = false;
    };
    enum class Step { Waiting, Connected, Failed };

    explicit Finder(const NetSettings& settings) : settings_(settings) {}
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    // Connects to the server's address.
    // Connects to the target. One that reached this copy itself has failed.
    Step Connect(const Target& target);
    // Goes on with the connect under way.
    Step Poll();
    // The server to try after a failed connect to the server's address: one found on the local
    // network and never left, when the client may look for one.
    std::optional<Target> NextFound();
    // Where the last connect went.
    const Target& Current() const { return target_; }
    // The connection made, for the partner's link: a found server's first record is awaited
    // from now on. The search stops.
    std::unique_ptr<Connection> Take();
    // Whether the found server joined has sent no record in its time.
    bool ProbationOver() const { return probation_ && Clock::now() >= *probation_; }
    // Its first record came: it is a game.
    void Heard() { probation_.reset(); }
    // Leaves the found server joined for the rest of the run.
    void Leave();
    // Ends the connect under way, if any.
    void Abort();
    void StopSearch() { search_.Stop(); }
    // What the connect under way waits on, and until when.
    sf::SocketHandle Handle() const { return socket_ ? socket_->Handle() : Sockets::NoHandle; }
    Clock::time_point Deadline() const { return deadline_; }

private:
    Step Failed();

    const NetSettings settings_;
    std::unique_ptr<Connection> socket_;
    Target target_;
    Clock::time_point deadline_;
    DiscoverySearch search_;
    // Until when the found server joined has to send its first record.
    std::optional<Clock::time_point> probation_;
    std::vector<FoundServer> shunned_;  // left for sending nothing
};

}  // namespace ostrelvale
