#include "net/Listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace ostrelvale {

sf::Socket::Status Listener::Listen(unsigned short port, const sf::IpAddress& local) {
    if (port != 0 && getLocalPort() == port) return sf::Socket::Done;  // already listening there

    close();
    create();
    const sf::SocketHandle handle = getHandle();
    // A program this one starts (the second copy of --pair) must not keep the port.
    ::fcntl(handle, F_SETFD, FD_CLOEXEC);
    const int yes = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(local.toInteger());
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == -1 ||
        ::listen(handle, Backlog) == -1) {
        error_ = errno;
        close();
        return sf::Socket::Error;
    }
    return sf::Socket::Done;
}

}  // namespace ostrelvale
