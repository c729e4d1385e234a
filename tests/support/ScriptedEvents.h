#pragma once

#include <SFML/Window/Event.hpp>
#include <deque>

#include "scene/EventReader.h"

// An event queue filled by the test, standing in for the window's own.
class ScriptedEvents : public ostrelvale::EventSource {
public:
    bool PollEvent(sf::Event& event) override {
        if (pending.empty()) return false;
        event = pending.front();
        pending.pop_front();
        return true;
    }
    // What was pending when the close came is still delivered, as the game window does.
    void Close() override { closed = true; }

    ScriptedEvents& Press(sf::Keyboard::Key key) { return Key(sf::Event::KeyPressed, key); }
    ScriptedEvents& Release(sf::Keyboard::Key key) { return Key(sf::Event::KeyReleased, key); }
    ScriptedEvents& CloseRequest() { return Push(sf::Event::Closed); }
    ScriptedEvents& MouseMove() { return Push(sf::Event::MouseMoved); }

    std::deque<sf::Event> pending;
    bool closed = false;

private:
    ScriptedEvents& Key(sf::Event::EventType type, sf::Keyboard::Key key) {
        sf::Event event{};
        event.type = type;
        event.key.code = key;
        pending.push_back(event);
        return *this;
    }
    ScriptedEvents& Push(sf::Event::EventType type) {
        sf::Event event{};
        event.type = type;
        pending.push_back(event);
        return *this;
    }
};
