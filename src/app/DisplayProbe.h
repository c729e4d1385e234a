#pragma once

struct _XDisplay;

namespace ostrelvale {

// A connection to the X display named by DISPLAY, opened before the game's own. The window
// library aborts when it cannot reach the display, so the program asks first and can say
// what is wrong. Keeping this connection until the window is up also spares a display whose
// only client we are a server reset between the two connections, which would refuse the
// window library's.
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    bool Reachable() const { return display_ != nullptr; }

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace ostrelvale
