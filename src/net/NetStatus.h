#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <vector>

namespace ostrelvale {

// What the connection is doing, or what last happened to it, for the player to read: the one
// vocabulary of it, which the Network tells and the status line words.
struct NetStatus {
    enum class What {
        Stopped,       // nothing to say
        Serving,       // waiting for a client on port
        Connecting,    // to address, port
        Joining,       // connecting to address, port, which answered on the local network
        NoServerYet,   // nobody answered at address, port; tried again while C stays the key
        Searching,     // the same, and the copy looks for a game on the local network meanwhile
        Connected,     // to address
        FoundGame,     // connected to address, which answered on the local network
        AwaitingPeer,  // waiting for the peer's record
        PeerLeft,      // the peer closed the connection
        PeerSilent,    // the peer sent nothing for the silence limit and was let go
        FullPace,      // playing at its own pace with address, a copy of ours
        CannotListen,  // on port; error is the system's error number
        // A server that asked the home router for its port waits on: the router opened it at
        // its outer address, port...
        OpenOutside,
        // ...or none answered, or it refused, or its own outer address is private; address is
        // this computer's, for a forwarding by hand.
        NoRouter,
        RouterRefused,
        PrivateRouter,
    };

    What what = What::Stopped;
    unsigned short port = 0;
    sf::IpAddress address = sf::IpAddress::None;
    int error = 0;
    // When it began: the waits count their seconds from it.
    std::chrono::steady_clock::time_point since{};
    // Serving: where another computer finds this one; none when only this computer can.
    std::vector<sf::IpAddress> addresses{};

    // The same news, whenever it began.
    bool SaysTheSameAs(const NetStatus& other) const {
        return what == other.what && port == other.port && address == other.address &&
               error == other.error;
    }
    // Something that lasts while the connection waits on it.
    bool IsWait() const {
        return what == What::Serving || what == What::Connecting || what == What::Joining ||
               what == What::NoServerYet || what == What::Searching || what == What::AwaitingPeer ||
               what == What::OpenOutside || what == What::NoRouter || what == What::RouterRefused ||
               what == What::PrivateRouter;
    }
};

}  // namespace ostrelvale
