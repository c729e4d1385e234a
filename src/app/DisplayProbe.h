#pragma once

#include <SFML/System/Vector2.hpp>

struct _XDisplay;

namespace ostrelvale {

// The display the game's window opens on: the one place that asks each system about it. On
// Linux, a connection to the X display named by DISPLAY, opened before the game's own. The window
// library aborts when it cannot reach the display, so the program asks first and can say
// what is wrong. Keeping this connection until the window is up also spares a display whose
// only client we are a server reset between the two connections, which would refuse the
// window library's.
//
// It also tells what the screen is, without the window library: that library learns the
// screen's size and modes from the RandR extension only, and without it (a VNC session, some
// nested or remote X servers) reports a screen of 0 x 0 and crashes when asked for full screen.
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    bool Reachable() const;
    // The default screen's size in pixels; 0 x 0 when the display cannot be reached.
    sf::Vector2u ScreenSize() const;
    // Whether the window library can list the screen's modes, which it needs for full screen:
    // on X, whether the display has RandR.
    bool ListsModes() const;

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace ostrelvale
