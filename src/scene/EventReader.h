#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <optional>

#include "scene/EventQueue.h"
#include "scene/InputSettings.h"
#include "scene/KeyboardPoller.h"

namespace ostrelvale {

// Turns the window's events into the frame's KeyInput: +code for the most recent key press,
// -code for the most recent release, kept until the next key event. A frame takes at most two
// key events, so quick taps are not lost but never pile up either.
//
// With walking keys of its own (InputSettings), the window gives only the connection's keys,
// S, C and A, and drops every other key; the walking keys come from the keyboard, one change
// per frame in which the window gave no key, so that none is lost to another key.
class EventReader {
public:
    explicit EventReader(const InputSettings& input = InputSettings{});

    // Takes at most one pending event.
    void PollClose(EventQueue& events);
    // Takes events until a key event or until none is pending.
    void PollKey(EventQueue& events);
    // Ends the frame's polling: with walking keys of its own, looks at them, and takes their
    // oldest change unless the window gave a key in this frame. Without, does nothing.
    void PollWalkKeys();
    std::int32_t KeyValue() const { return pressed_ ? code_ : -code_; }

    // The game's code of a window library key; 0 for keys the library cannot identify, which
    // no consumer reacts to.
    static std::int32_t KeyCodeOf(sf::Keyboard::Key key);

private:
    // True when the event was a key event and is now the most recent one.
    bool Take(const sf::Event& event, EventQueue& events);

    bool pressed_ = true;
    std::int32_t code_ = 0;  // no key event yet: a value no consumer reacts to
    std::optional<KeyboardPoller> walkKeys_;
    bool windowGaveKey_ = false;  // in this frame
};

}  // namespace ostrelvale
