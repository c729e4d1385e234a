#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/ScreenSettings.h"

namespace ostrelvale {

// The second copy that --pair starts beside this one: the running binary itself, not a name
// looked up on PATH, with the second player's keys (ijkl), joining this copy on a free port of
// the loopback address, its window on the right. It writes where this copy writes and lives on
// its own: closing either window ends that copy only.
class PairedCopy {
public:
    // Starts it and returns the port the two meet on, which this copy is to serve on; with no
    // free port to be had, the fallback. A copy that cannot be started is said on errors, and
    // this one plays on alone. Its standard error is errorOutput, the one this copy was started
    // with (this copy's own is read by ErrorOutput's thread, which ends with this copy).
    static unsigned short Start(unsigned short fallbackPort, const ScreenSettings& screen,
                                std::ostream& errors, int errorOutput);
    // Its command line, the program's name first, for a copy to meet this one on the port.
    static std::vector<std::string> Arguments(unsigned short port, const ScreenSettings& screen);

private:
    // A TCP port of the loopback address that nothing listens on just now; 0 when none.
    static unsigned short FreeLoopbackPort();
};

}  // namespace ostrelvale
