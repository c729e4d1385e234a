#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdint>

#include "scene/EventQueue.h"

namespace ostrelvale {

// Turns the window's events into the frame's KeyInput: +code for the most recent key press,
// -code for the most recent release, kept until the next key event. A frame takes at most two
// key events, so quick taps are not lost but never pile up either.
class EventReader {
public:
    // Takes at most one pending event.
    void PollClose(EventQueue& events);
    // Takes events until a key event or until none is pending.
    void PollKey(EventQueue& events);
    std::int32_t KeyValue() const { return pressed_ ? code_ : -code_; }

    // The game's code of a window library key; 0 for keys the library cannot identify, which
    // no consumer reacts to.
    static std::int32_t KeyCodeOf(sf::Keyboard::Key key);

private:
    // True when the event was a key event and is now the most recent one.
    bool Take(const sf::Event& event, EventQueue& events);

    bool pressed_ = true;
    std::int32_t code_ = 0;  // no key event yet: a value no consumer reacts to
};

}  // namespace ostrelvale
