#include "scene/EventReader.h"

#include "scene/KeyCodes.h"

bool EventReader::Take(const sf::Event& event, EventSource& events) {
    switch (event.type) {
        case sf::Event::Closed:
            events.Close();
            return false;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
            pressed_ = event.type == sf::Event::KeyPressed;
            code_ = KeyCodeOf(event.key.code);
            return true;
        default:
            return false;
    }
}

void EventReader::PollClose(EventSource& events) {
    sf::Event event;
    if (events.PollEvent(event)) Take(event, events);
}

void EventReader::PollKey(EventSource& events) {
    sf::Event event;
    while (events.PollEvent(event)) {
        if (Take(event, events)) return;
    }
}
