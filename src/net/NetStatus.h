#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/InviteLink.h"
#include "common/Phrasebook.h"

namespace ostrelvale {

// What the connection is doing, or what last happened to it, for the player to read: the one
// vocabulary of it, which the Network tells and the status line words.
struct NetStatus {
    // Of the notices, the connection's and its router's, Stopped when it has nothing to say:
    // waiting for a client on port (Serving), connecting to address, port (Connecting,
    // Joining), nobody at address, port (NoServerYet, Searching), connected to address
    // (Connected, FoundGame, FullPace), the peer's record awaited, the peer gone (PeerLeft,
    // PeerSilent), no listening on port, error being the system's error number
    // (CannotListen); the router opened the port at its outer address, port (OpenOutside), or
    // not, address being this computer's for a forwarding by hand (NoRouter, RouterRefused,
    // PrivateRouter).
    using What = Notice;

    What what = What::Stopped;
    unsigned short port = 0;
    sf::IpAddress address = sf::IpAddress::None;
    int error = 0;
    // When it began: the waits count their seconds from it.
    std::chrono::steady_clock::time_point since{};
    // Serving: where another computer finds this one; none when only this computer can.
    std::vector<sf::IpAddress> addresses{};
    // How the player named the address, when by a host name: the status line shows that.
    std::string host{};

    // The same news, whenever it began.
    bool SaysTheSameAs(const NetStatus& other) const {
        return what == other.what && port == other.port && address == other.address &&
               error == other.error && host == other.host;
    }
    // Something that lasts while the connection waits on it.
    bool IsWait() const { return Phrasebook::Waits(what); }
    // The invite to the waiting host, once the router opened its port; none before or without.
    std::optional<std::string> Invite() const {
        if (what != What::OpenOutside) return std::nullopt;
        return InviteLink::Make(address.toString(), port);
    }
};

}  // namespace ostrelvale
