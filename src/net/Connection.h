#pragma once

#include <SFML/Network/TcpSocket.hpp>

namespace ostrelvale {

// A TCP connection whose system handle the listener may look at once it has accepted it.
class Connection : public sf::TcpSocket {
public:
    using sf::TcpSocket::getHandle;
};

}  // namespace ostrelvale
