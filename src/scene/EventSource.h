#pragma once

#include <SFML/Window/Event.hpp>
#include <deque>

#include "net/WaitWatch.h"

namespace ostrelvale {

// Where the frame takes its events from: the game window, or a scripted queue in tests. It
// also watches the network's waits for the player: events that come while the game waits are
// kept here, in order, and come before the window's own in the following frames.
class EventSource : public WaitWatch {
public:
    virtual ~EventSource() = default;

    // The next event: the kept ones first, then the window's own.
    bool PollEvent(sf::Event& event);
    // Honours a close request. Events still pending stay available to PollEvent.
    void Close();
    // Takes what the window has pending. Gives up on a close request, which closes the window
    // as in a frame, and while a press or release of A is pending, which the following frames
    // still read; keeps everything else.
    WaitVerdict Check() override;

protected:
    virtual bool PollOwnEvent(sf::Event& event) = 0;
    virtual void CloseWindow() = 0;
    virtual bool IsOpen() const = 0;

private:
    std::deque<sf::Event> kept_;
};

}  // namespace ostrelvale
