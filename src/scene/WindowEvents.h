#pragma once

#include <SFML/Window/Window.hpp>

#include "scene/EventQueue.h"

namespace ostrelvale {

// The game window as the event queue. Lives as long as the window, so events kept during a
// network wait outlast the frame, and the phase, they came in.
class WindowEvents : public EventQueue {
public:
    explicit WindowEvents(sf::Window& window) : window_(window) {}

protected:
    bool PollOwnEvent(sf::Event& event) override { return window_.pollEvent(event); }
    void CloseWindow() override { window_.close(); }
    bool IsOpen() const override { return window_.isOpen(); }

private:
    sf::Window& window_;
};

}  // namespace ostrelvale
