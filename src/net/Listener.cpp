#include "net/Listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <SFML/System/Err.hpp>

namespace ostrelvale {

namespace {

// True when the peer of a connection just accepted has already closed or reset it. A peer
// that sent bytes and then closed has left all the same.
bool PeerHasLeft(sf::SocketHandle handle) {
    pollfd entry{handle, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&entry, 1, 0) != 1) return false;  // nothing pending: the peer is there
    if (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
    char byte = 0;
    return ::recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

sf::Socket::Status Listener::Listen(unsigned short port) {
    if (getLocalPort() == port) return sf::Socket::Done;  // already listening there

    close();
    create();
    const sf::SocketHandle handle = getHandle();
    const int yes = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == -1 ||
        ::listen(handle, Backlog) == -1) {
        sf::err() << "Failed to listen on port " << port << std::endl;
        close();
        return sf::Socket::Error;
    }
    return sf::Socket::Done;
}

sf::Socket::Status Listener::AcceptLive(Connection& connection) {
    for (;;) {
        const sf::Socket::Status status = accept(connection);
        if (status != sf::Socket::Done || !PeerHasLeft(connection.getHandle())) return status;
        connection.disconnect();
    }
}

}  // namespace ostrelvale
