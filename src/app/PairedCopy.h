#pragma once

#include <SFML/System/Vector2.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScreenSettings.h"
#include "net/Listener.h"
#include "net/NetSettings.h"

namespace ostrelvale {

// The second copy that --pair starts beside this one: the running binary itself, not a name
// looked up on PATH, with the second player's keys (ijkl), joining this copy on a free port of
// the loopback address, its window on the right. It writes where this copy writes and lives on
// its own: closing either window ends that copy only. Nobody else can join: this copy listens
// on the loopback address alone, from before the second copy starts.
class PairedCopy {
public:
    // Listens on a free port of the loopback address (or else on net's port there), starts the
    // second copy to join it there, and has net say where this copy serves; the listener is for
    // this copy's first wait. A copy that cannot be started is said on errors, and this one plays
    // on alone. Its standard error is errorOutput, the one this copy was started with (this
    // copy's own is read by ErrorOutput's thread, which ends with this copy).
    static std::unique_ptr<Listener> Start(NetSettings& net, const ScreenSettings& screen,
                                           std::ostream& errors, int errorOutput);
    // Why two windows at the scale cannot open side by side on a screen of that size (one over
    // the other would hide a player's hero); empty when they can, or when the size is unknown.
    static std::string Unfit(sf::Vector2u screen, unsigned scale);
    // Its command line, the program's name first, for a copy to meet this one on the port.
    static std::vector<std::string> Arguments(unsigned short port, const ScreenSettings& screen);
};

}  // namespace ostrelvale
