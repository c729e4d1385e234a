#include "net/Connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace ostrelvale {

int Connection::Error() const {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(getHandle(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

bool Connection::PeerHasLeft() const {
    pollfd entry{getHandle(), static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&entry, 1, 0) != 1) return false;  // nothing pending: the peer is there
    if (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
    char byte = 0;
    return ::recv(getHandle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace ostrelvale
