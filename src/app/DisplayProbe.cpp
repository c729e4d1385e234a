/*
 * Answers whether there is a display, how large its screen is and whether its modes can be listed.
 * On Windows the answers need no connection; on X they all rest on the one opened in the
 * constructor and closed in the destructor, and a failed connection gives false or 0 x 0.
 */
#include "app/DisplayProbe.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>

#include <cstdlib>
#endif

namespace ostrelvale {

#ifdef _WIN32

// A Windows desktop is always there, and the window library learns its modes from the system
// itself.
DisplayProbe::DisplayProbe() = default;

DisplayProbe::~DisplayProbe() = default;

bool DisplayProbe::Reachable() const {
    return true;
}

sf::Vector2u DisplayProbe::ScreenSize() const {
    return {static_cast<unsigned>(::GetSystemMetrics(SM_CXSCREEN)),
            static_cast<unsigned>(::GetSystemMetrics(SM_CYSCREEN))};
}

bool DisplayProbe::ListsModes() const {
    return true;
}

#else

DisplayProbe::DisplayProbe() {
    const char* name = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY both count as no display, leaving the pointer null.
    if (name && *name) display_ = XOpenDisplay(name);
}

DisplayProbe::~DisplayProbe() {
    if (display_) XCloseDisplay(display_);
}

bool DisplayProbe::Reachable() const {
    return display_ != nullptr;
}

sf::Vector2u DisplayProbe::ScreenSize() const {
    if (!display_) return {};
    const int screen = DefaultScreen(display_);
    return {static_cast<unsigned>(DisplayWidth(display_, screen)),
            static_cast<unsigned>(DisplayHeight(display_, screen))};
}

bool DisplayProbe::ListsModes() const {
    int opcode = 0;
    int event = 0;
    int error = 0;
    // The null test comes first because XQueryExtension needs an open connection.
    return display_ && XQueryExtension(display_, "RANDR", &opcode, &event, &error);
}

#endif

}  // namespace ostrelvale
