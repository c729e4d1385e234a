#pragma once

namespace ostrelvale {

// SIGTERM, SIGINT, SIGHUP (a closed terminal) and SIGQUIT, or on Windows the console's Ctrl+C,
// Ctrl+Break, its closing, a logoff and a shutdown, caught so that the game ends as if its window
// were closed (what it opened on the home router is removed on the way out), then dies of the
// signal all the same, or ends as Ctrl+C ends a console program, as its caller expects.
class EndSignals {
public:
    // From now on these only ask the game to end.
    static void Catch();
    // Whether one has come.
    static bool Caught();
    // Once the game has ended: dies of the signal that came, if one did.
    static void DieOfCaught();
};

}  // namespace ostrelvale
