#pragma once

#include <SFML/Network/TcpListener.hpp>

namespace ostrelvale {

// A TCP listener that allows local address reuse. The library's own listener recreates its
// socket on every listen without SO_REUSEADDR, so on Linux a port whose last connection just
// closed (TIME_WAIT) could not be listened on again for a minute.
class Listener : public sf::TcpListener {
public:
    // How many connections may wait to be accepted. The listener only listens while a server
    // waits for its client and accepts each at once; room for a burst of strays keeps the real
    // client's connect from being dropped and tried again a second later.
    static constexpr int Backlog = 32;

    // Listens on the local address, on a free port the system picks when port is 0; a listener
    // already listening on the port goes on. On failure the listener is closed and Error() says
    // why; nothing is written. The socket is closed in a program this one starts.
    sf::Socket::Status Listen(unsigned short port, const sf::IpAddress& address);
    // The system's error number of the last listen that failed.
    int Error() const { return error_; }
    // For the connection's own waits.
    sf::SocketHandle Handle() const { return getHandle(); }

private:
    int error_ = 0;
};

}  // namespace ostrelvale
