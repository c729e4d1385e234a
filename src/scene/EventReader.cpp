#include "scene/EventReader.h"

#include "common/KeyCodes.h"

namespace ostrelvale {

namespace {

// What the window still gives a copy that reads its walking keys from the keyboard: the keys
// of the connection, which go to the window in front.
bool IsConnectionKey(std::int32_t code) {
    return code == KeyS || code == KeyC || code == KeyA;
}

}  // namespace

EventReader::EventReader(const InputSettings& input) {
    if (input.walkKeys) walkKeys_.emplace(*input.walkKeys, input.isDown);
}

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
        case sf::Event::KeyReleased: {
            const std::int32_t code = KeyCodeOf(event.key.code);
            if (walkKeys_ && !IsConnectionKey(code)) return false;
            pressed_ = event.type == sf::Event::KeyPressed;
            code_ = code;
            windowGaveKey_ = true;
            return true;
        }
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

void EventReader::PollWalkKeys() {
    if (!walkKeys_) return;
    walkKeys_->Poll();
    std::int32_t change = 0;
    if (!windowGaveKey_ && walkKeys_->Take(change)) {
        pressed_ = change > 0;
        code_ = pressed_ ? change : -change;
    }
    windowGaveKey_ = false;
}

}  // namespace ostrelvale
