#pragma once

#include <SFML/Network/UdpSocket.hpp>

namespace ostrelvale {

// A UDP socket of the library's, bound by the game itself: the library's own bind writes a line
// on standard error when it fails and keeps no reason, and its socket would be kept open in a
// program this one starts. Sends and receives are the library's; nothing waits.
class DatagramSocket : public sf::UdpSocket {
public:
    DatagramSocket() { setBlocking(false); }

    // Binds a new socket to the local address and port (0: a free one the system picks); 0
    // when done, else the system's error number, and the socket closed.
    int Open(unsigned short port, const sf::IpAddress& address);
    // Sockets::NoHandle while closed.
    sf::SocketHandle Handle() const { return getHandle(); }
};

}  // namespace ostrelvale
