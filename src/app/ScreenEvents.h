#pragma once

#include "scene/WindowEvents.h"

namespace ostrelvale {

// The window's events, with F11 heard on the way: it asks for the switch between window and
// full screen. F11 still reaches the frame like any key no one reads.
class ScreenEvents : public WindowEvents {
public:
    using WindowEvents::WindowEvents;

    // Whether the window is to switch: F11 was pressed since the last call, an odd number of
    // times, as two switches cancel out.
    bool TakeSwitch();

protected:
    bool PollOwnEvent(sf::Event& event) override;

private:
    bool switchAsked_ = false;
};

}  // namespace ostrelvale
