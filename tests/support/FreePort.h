#pragma once

#include <unistd.h>

#include "support/Loopback.h"

// A loopback TCP port that nothing listens on just now, so that a test's server need not
// share the game's port with other copies on this machine.
inline unsigned short FreePort() {
    unsigned short port = 0;
    const int probe = loopback::Listen(port, 0);
    if (probe < 0) return 0;
    close(probe);
    return port;
}
