#pragma once

#include <deque>

#include "scene/WindowEvents.h"

namespace ostrelvale {

// The window's events, gathered once a frame before the Scene reads them, so that the screen
// acts on F11 and on a new window size in the frame they come in. F11 still reaches the Scene
// like any key no one reads. Gathered events outlive the window they came from, so a window
// made anew for full screen loses none.
class ScreenEvents : public WindowEvents {
public:
    using WindowEvents::WindowEvents;

    // Takes every event the window has pending into the queue. True when F11 was pressed an odd
    // number of times since the last call, here or during a network wait: two switches cancel
    // out.
    bool Gather();

protected:
    bool PollOwnEvent(sf::Event& event) override;

private:
    bool Listen(sf::Event& event);

    std::deque<sf::Event> gathered_;
    bool switchAsked_ = false;
};

}  // namespace ostrelvale
