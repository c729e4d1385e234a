#pragma once

#include <SFML/Network/TcpSocket.hpp>

namespace ostrelvale {

// A TCP socket whose waits the game runs itself, polling its handle so that the player can be
// heard while it waits.
class Connection : public sf::TcpSocket {
public:
    sf::SocketHandle Handle() const { return getHandle(); }
    // After a connect in progress has become writable: whether it got through to another
    // socket. A connect to this machine on a port of the ephemeral range can be given that
    // same port as its own and reach itself, which no partner is.
    bool Established() const { return Error() == 0 && !ToItself(); }
    // After a connect in progress has become writable: the system's error number of the
    // connect, 0 when it got through.
    int Error() const;
    // Whether the peer has already closed or reset the connection, looking without waiting. A
    // peer that sent bytes and then closed has left all the same.
    bool PeerHasLeft() const;
    // Closes it without a wait in TIME_WAIT: a connect that reached itself would otherwise
    // keep its port, the server's, from being listened on for a minute.
    void Abort();

private:
    // Whether both ends are the same address and port.
    bool ToItself() const;
};

}  // namespace ostrelvale
