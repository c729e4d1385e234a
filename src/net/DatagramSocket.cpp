#include "net/DatagramSocket.h"

#include "net/Sockets.h"

namespace ostrelvale {

int DatagramSocket::Open(unsigned short port, const sf::IpAddress& address) {
    unbind();
    create();
    if (getHandle() == Sockets::NoHandle) return Sockets::LastError();
    // A program this one starts (the second copy of --pair) must not keep the port.
    Sockets::KeepFromChildren(getHandle());
    const int error = Sockets::Bind(getHandle(), address, port);
    if (error != 0) unbind();
    return error;
}

}  // namespace ostrelvale
