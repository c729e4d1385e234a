#include "net/Waker.h"

#include <SFML/Network/IpAddress.hpp>
#include <cstddef>

namespace ostrelvale {

Waker::Waker() {
    if (socket_.Open(0, sf::IpAddress::LocalHost) == 0) port_ = socket_.getLocalPort();
}

void Waker::Wake() {
    if (port_ == 0) return;
    const char news = 1;
    // A send that fails finds the buffer full: the wait is woken already.
    socket_.send(&news, 1, sf::IpAddress::LocalHost, port_);
}

void Waker::Drain() {
    if (port_ == 0) return;
    // Bounded, so that a stray datagram that cannot be read (too long, on Windows) holds no one.
    for (int read = 0; read < MostReads; ++read) {
        char drained[16];
        std::size_t count = 0;
        sf::IpAddress sender;
        unsigned short senderPort = 0;
        if (socket_.receive(drained, sizeof drained, count, sender, senderPort) ==
            sf::Socket::NotReady)
            break;
    }
}

}  // namespace ostrelvale
