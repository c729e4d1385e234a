#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "scene/EventQueue.h"
#include "scene/InputSettings.h"
#include "scene/KeyboardPoller.h"

namespace ostrelvale {

// Turns the window's events into the frame's KeyInput: +code for the most recent key press,
// -code for the most recent release, kept until the next key event. A frame takes at most two
// key events, so quick taps are not lost but never pile up either, and both of one key: an
// event of another key waits for the next frame, so that letting go of an arrow to press a
// letter still stops the hero.
//
// With walking keys of its own (InputSettings), the window gives only the connection's keys,
// S, C and A, and drops every other key; the walking keys come from the keyboard, one change
// per frame in which the window gave no key, so that none is lost to another key.
class EventReader {
public:
    explicit EventReader(const InputSettings& input = InputSettings{});

    // Begins the frame's polling: takes the next pending event, whatever its kind. A close
    // request closes the window, and what is pending behind it stays pending; a key event
    // becomes the most recent one; anything else is dropped.
    void PollClose(EventQueue& events);
    // Takes events until a key event or until none is pending, closing the window on a close
    // request on the way. A key event of another key than the one PollClose took is put back
    // instead, for the next frame.
    void PollKey(EventQueue& events);
    // Ends the frame's polling: with walking keys of its own, looks at them, and takes their
    // oldest change unless the window gave a key in this frame. Without, does nothing.
    void PollWalkKeys();
    std::int32_t KeyValue() const { return pressed_ ? code_ : -code_; }

    // What the player did in the frame beside its keys: the window's commands for the invite
    // (Ctrl+C, Ctrl+V, with InputSettings::windowCommands) and, while an address is typed, its
    // characters and its keys.
    struct Typing {
        // The keys of the address field, among its characters.
        static constexpr char Erase = '\b', Empty = '\x1b', Enter = '\r', Paste = '\x16';

        bool copy = false;
        // What was typed into the address field, in order: its characters and its keys.
        std::string keys;
    };
    // While typing, the keys of text are text and no key of the game: S, C and A do nothing
    // else; the arrows still walk and F11 still switches the screen.
    void SetTyping(bool typing) { typingOn_ = typing; }
    // The frame's typing, taken once.
    Typing TakeTyping() { return std::exchange(typing_, Typing{}); }
    // While the connection holds a frame (after AsksToStop): whether the player pressed the key
    // that copies the invite, whose events are then taken out of those kept.
    bool CopyAsked(EventQueue& events) const;

    // While the connection holds a frame: keeps what the window has pending for the frames that
    // follow, in order, and says whether the player asked to end the wait: closed the window
    // (honoured at once) or pressed or released A, which stays pending to become a frame's key.
    static bool AsksToStop(EventQueue& events);

private:
    // The code of a key event that this reader reads; none for other events and for the keys
    // it drops.
    std::optional<std::int32_t> KeyOf(const sf::Event& event) const;
    // True when the event was a key event and is now the most recent one.
    bool Take(const sf::Event& event, EventQueue& events);
    // Whether the event was a window command or typing, which it is then taken as.
    bool Command(const sf::Event& event);

    bool pressed_ = true;
    std::int32_t code_ = 0;  // no key event yet: a value no consumer reacts to
    std::optional<KeyboardPoller> walkKeys_;
    std::optional<std::int32_t> closeKey_;  // the key PollClose took in this frame
    bool windowGaveKey_ = false;            // in this frame
    bool windowCommands_ = false;
    bool typingOn_ = false;
    Typing typing_;
};

}  // namespace ostrelvale
