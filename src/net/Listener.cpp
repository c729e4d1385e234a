#include "net/Listener.h"

#include "net/Sockets.h"

namespace ostrelvale {

sf::Socket::Status Listener::Listen(unsigned short port, const sf::IpAddress& local) {
    if (port != 0 && getLocalPort() == port) return sf::Socket::Done;  // already listening there

    close();
    create();
    const sf::SocketHandle handle = getHandle();
    // A program this one starts (the second copy of --pair) must not keep the port.
    Sockets::KeepFromChildren(handle);
    Sockets::AllowAddressReuse(handle);
    int error = Sockets::Bind(handle, local, port);
    if (error == 0) error = Sockets::Listen(handle, Backlog);
    if (error != 0) {
        error_ = error;
        close();
        return sf::Socket::Error;
    }
    return sf::Socket::Done;
}

}  // namespace ostrelvale
