/*
 * Opens one X connection in the constructor and holds it until the destructor; the queries in
 * between test it for null first, because Xlib's macros read through the pointer.
 */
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

sf::Vector2u DisplayProbe::ScreenSize() const {
    if (!display_) return {};
    const int screen = DefaultScreen(display_);
    return {static_cast<unsigned>(DisplayWidth(display_, screen)),
            static_cast<unsigned>(DisplayHeight(display_, screen))};
}

bool DisplayProbe::HasRandR() const {
    int opcode = 0;
    int event = 0;
    int error = 0;
    // The three numbers are required outputs; only the yes or no is used.
    return display_ && XQueryExtension(display_, "RANDR", &opcode, &event, &error);
}

}  // namespace ostrelvale
