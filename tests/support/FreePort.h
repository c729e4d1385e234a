#pragma once

#include "support/Loopback.h"

// A loopback TCP port that nothing listens on just now, so that a test's server need not
// share the game's port with other copies on this machine.
inline unsigned short FreePort() {
    unsigned short port = 0;
    const loopback::Socket probe = loopback::Listen(port, 0);
    if (probe == loopback::None) return 0;
    loopback::Close(probe);
    return port;
}
