#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/TcpSocket.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/Listener.h"

namespace ostrelvale {

using NetState = char;
constexpr NetState NetStopped = 'a';
constexpr NetState NetClient = 'c';
constexpr NetState NetServer = 's';

constexpr unsigned short NetworkPort = 4567;

// The two-player connection over loopback TCP. S waits for the other copy as the server, C
// connects to it as the client, A stops. Every call blocks: the server's accept until a live
// client comes, each exchange until the peer's record arrives, which keeps two copies in
// lockstep. Only a server waiting for its client listens: once connected it stops listening,
// so a third copy's C is refused at once, and the next S listens again.
class Network {
public:
    static constexpr std::size_t ReceiveLimit = 128;

    Network();
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    void HandleKey(std::int32_t keyInput);
    bool IsConnected() const { return state_ == NetClient || state_ == NetServer; }
    // Sends the message as it stands, then returns whatever one receive delivers (up to 128
    // bytes, empty once the peer has gone).
    std::string Exchange(const std::string& message);

    NetState State() const { return state_; }

private:
    NetState state_;
    std::string replyText_;
    std::size_t receivedCount_ = 0;
    Listener listener_;
    Connection connection_;
    sf::IpAddress peerAddress_;
    sf::IpAddress serverAddress_;
};

}  // namespace ostrelvale
