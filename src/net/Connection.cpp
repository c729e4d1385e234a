/*
 * Passes the socket's own handle to Sockets for what the library's socket class does not offer.
 */
#include "net/Connection.h"

#include "net/Sockets.h"

namespace ostrelvale {

int Connection::Error() const {
    return Sockets::PendingError(getHandle());
}

void Connection::Abort() {
    // Must come before disconnect, which gives up the handle.
    Sockets::ResetOnClose(getHandle());
    disconnect();
}

bool Connection::ToItself() const {
    return Sockets::ReachesItself(getHandle());
}

bool Connection::PeerHasLeft() const {
    return Sockets::PeerHasLeft(getHandle());
}

}  // namespace ostrelvale
