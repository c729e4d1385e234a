#include "scene/EventReader.h"

#include "common/KeyCodes.h"

namespace ostrelvale {

std::int32_t EventReader::KeyCodeOf(sf::Keyboard::Key key) {
    if (key >= sf::Keyboard::A && key <= sf::Keyboard::Z) return KeyA + (key - sf::Keyboard::A);
    if (key >= sf::Keyboard::Num0 && key <= sf::Keyboard::Num9)
        return '0' + (key - sf::Keyboard::Num0);
    if (key >= sf::Keyboard::Escape && key < sf::Keyboard::KeyCount)
        return KeyEscape + (key - sf::Keyboard::Escape);
    return 0;
}

bool EventReader::Take(const sf::Event& event, EventQueue& events) {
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

void EventReader::PollClose(EventQueue& events) {
    sf::Event event;
    if (events.PollEvent(event)) Take(event, events);
}

void EventReader::PollKey(EventQueue& events) {
    sf::Event event;
    while (events.PollEvent(event)) {
        if (Take(event, events)) return;
    }
}

}  // namespace ostrelvale
