#include "net/Connection.h"

#include <sys/socket.h>

namespace ostrelvale {

bool Connection::Established() const {
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(getHandle(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

}  // namespace ostrelvale
