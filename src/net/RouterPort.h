#pragma once

#include <SFML/Network/SocketHandle.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "net/RouterAnswer.h"
#include "net/RouterProtocol.h"

namespace ostrelvale {

// The game's port on the home router, asked for beside the frames: a worker of its own asks
// each protocol in turn until one opens it, keeps it open by asking again before its lease ends,
// and removes it once the game no longer needs it. The game only says what it wants and polls
// for what the router said, so no frame ever waits for a router, however slow or strange.
class RouterPort {
public:
    using Protocols = std::vector<std::unique_ptr<RouterProtocol>>;

    // The forwarding asked for: a copy killed outright leaves it open no longer. It is renewed
    // at half the lease the router gave, and a renewal it turns down is tried again after the
    // shortest renewal time (or half the lease asked for, when that is shorter).
    static constexpr std::chrono::seconds Lease{600};
    static constexpr std::chrono::seconds ShortestRenewal{30};
    // How long the end of the game waits for the router to remove the forwarding.
    static constexpr std::chrono::seconds CloseLimit{3};

    // UPnP IGD first, then NAT-PMP where the build has it (NetBuildSettings::NatPmp).
    static Protocols Standard();

    // Nothing is asked until Open.
    RouterPort(unsigned short port, Protocols protocols, std::chrono::seconds lease = Lease);
    // Removes what is open, waiting for the router no longer than CloseLimit.
    ~RouterPort();
    RouterPort(const RouterPort&) = delete;
    RouterPort& operator=(const RouterPort&) = delete;

    // Asks for the port, unless it is open already.
    void Open();
    // Removes the port once the router has been asked; what is being asked goes on and is then
    // removed.
    void Close();
    // The router's answer to the last Open, once, when it has come since the last poll.
    std::optional<RouterAnswer> Poll();
    // Readable when an answer waits for the poll: for the frame loop's sleep.
    sf::SocketHandle WakeHandle() const;

private:
    struct Shared;
    // The worker's life: it keeps the shared part alive, so that the game may end without it
    // when the router holds it past the close limit.
    static void Work(std::shared_ptr<Shared> shared);
    // Asks each protocol in turn; open is the one that opened the port, if one did.
    static RouterAnswer Ask(Shared& shared, RouterProtocol*& open);

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace ostrelvale
