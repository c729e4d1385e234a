#include <iostream>

#include "app/DisplayProbe.h"
#include "app/Program.h"

int main() {
    if (!DisplayReachable()) {
        std::cerr << "Ostrelvale needs a graphical display: DISPLAY is not set or cannot be opened."
                  << std::endl;
        return 1;
    }
    Program program;
    program.Run();
    return 0;
}
