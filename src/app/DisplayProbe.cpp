#include "app/DisplayProbe.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace ostrelvale {

DisplayProbe::DisplayProbe() {
    const char* name = std::getenv("DISPLAY");
    if (name && *name) display_ = XOpenDisplay(name);
}

DisplayProbe::~DisplayProbe() {
    if (display_) XCloseDisplay(display_);
}

}  // namespace ostrelvale
