#include <csignal>
#include <iostream>
#include <memory>

#include "app/DisplayProbe.h"
#include "app/Program.h"

int main() {
    // Standard output may be a pipe whose reader has gone (ostrelvale | true): a trace line
    // written there then fails and is dropped, instead of a signal ending the game.
    std::signal(SIGPIPE, SIG_IGN);
    auto probe = std::make_unique<ostrelvale::DisplayProbe>();
    if (!probe->Reachable()) {
        std::cerr << "Ostrelvale needs a graphical display: DISPLAY is not set or cannot be opened."
                  << std::endl;
        return 1;
    }
    ostrelvale::Program program;
    probe.reset();  // the window has its own connection now
    program.Run();
    return 0;
}
