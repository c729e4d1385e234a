#pragma once

#include <SFML/Window/Event.hpp>
#include <deque>

#include "scene/EventQueue.h"

// An event queue filled by the test, standing in for the window's own. Events scripted after
// WhileWaiting() arrive only once the game waits on the network, at its first look. A wait
// that looks more than CheckLimit times is called off as if the window had closed, and marked
// as overrun, so that a wait the player could not end fails the test instead of hanging it.
class ScriptedEvents : public ostrelvale::EventQueue {
public:
    ScriptedEvents& Press(sf::Keyboard::Key key) { return Key(sf::Event::KeyPressed, key); }
    ScriptedEvents& Release(sf::Keyboard::Key key) { return Key(sf::Event::KeyReleased, key); }
    // A press and a release with the control key held, as Ctrl+C.
    ScriptedEvents& Control(sf::Keyboard::Key key) {
        Key(sf::Event::KeyPressed, key).scripting_->back().key.control = true;
        Key(sf::Event::KeyReleased, key).scripting_->back().key.control = true;
        return *this;
    }
    // The character a key typed, which the window sends after the key's press.
    ScriptedEvents& Text(sf::Uint32 character) {
        Push(sf::Event::TextEntered).scripting_->back().text.unicode = character;
        return *this;
    }
    // A key pressed and released, and the text it typed between.
    ScriptedEvents& Type(sf::Keyboard::Key key, sf::Uint32 character) {
        return Press(key).Text(character).Release(key);
    }
    ScriptedEvents& CloseRequest() { return Push(sf::Event::Closed); }
    ScriptedEvents& MouseMove() { return Push(sf::Event::MouseMoved); }
    ScriptedEvents& WhileWaiting() {
        scripting_ = &arriving;
        return *this;
    }

    static constexpr int CheckLimit = 100;

    bool KeepPending() override {
        if (++checks > CheckLimit) {
            overrun = true;
            return false;
        }
        pending.insert(pending.end(), arriving.begin(), arriving.end());
        arriving.clear();
        return EventQueue::KeepPending();
    }

    // Events not taken yet: those kept, or put back, and the window's own.
    std::size_t Waiting() const { return Kept().size() + pending.size(); }

    std::deque<sf::Event> pending;   // the window's own queue
    std::deque<sf::Event> arriving;  // what comes during the next wait
    bool closed = false;
    int checks = 0;  // how often a wait asked
    bool overrun = false;

protected:
    bool PollOwnEvent(sf::Event& event) override {
        if (pending.empty()) return false;
        event = pending.front();
        pending.pop_front();
        return true;
    }
    // What was pending when the close came is still delivered, as the game window does.
    void CloseWindow() override { closed = true; }
    bool IsOpen() const override { return !closed; }

private:
    ScriptedEvents& Key(sf::Event::EventType type, sf::Keyboard::Key key) {
        sf::Event event{};
        event.type = type;
        event.key.code = key;
        scripting_->push_back(event);
        return *this;
    }
    ScriptedEvents& Push(sf::Event::EventType type) {
        sf::Event event{};
        event.type = type;
        scripting_->push_back(event);
        return *this;
    }

    std::deque<sf::Event>* scripting_ = &pending;
};
