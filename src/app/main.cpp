#include <iostream>
#include <memory>

#include "app/DisplayProbe.h"
#include "app/Program.h"

int main() {
    auto probe = std::make_unique<ostrelvale::DisplayProbe>();
    if (!probe->Reachable()) {
        std::cerr << "Ostrelvale needs a graphical display: DISPLAY is not set or cannot be opened."
                  << std::endl;
        return 1;
    }
    ostrelvale::Program program(ostrelvale::NetSettings{});
    probe.reset();  // the window has its own connection now
    program.Run();
    return 0;
}
