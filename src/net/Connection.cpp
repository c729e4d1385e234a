/*
 * Asks the system about a socket whose waits the game polls itself, and closes one without
 * lingering.
 */
#include "net/Connection.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace ostrelvale {

// Reading SO_ERROR also clears it, so a second call after a failed connect can return 0.
int Connection::Error() const {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(getHandle(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

void Connection::Abort() {
    // Linger on with zero seconds makes the close send a reset and drop unsent data; it must be
    // set before disconnect.
    const linger now{1, 0};
    ::setsockopt(getHandle(), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    disconnect();
}

bool Connection::ToItself() const {
    sockaddr_in own{};
    sockaddr_in peer{};
    socklen_t ownSize = sizeof own;
    socklen_t peerSize = sizeof peer;
    if (::getsockname(getHandle(), reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 ||
        ::getpeername(getHandle(), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return false;
    return own.sin_port == peer.sin_port && own.sin_addr.s_addr == peer.sin_addr.s_addr;
}

bool Connection::PeerHasLeft() const {
    pollfd entry{getHandle(), static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&entry, 1, 0) != 1) return false;  // nothing pending: the peer is there
    if (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
    char byte = 0;
    // Peeking leaves the byte for the real reader; 0 is the peer's orderly end of stream.
    return ::recv(getHandle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace ostrelvale
