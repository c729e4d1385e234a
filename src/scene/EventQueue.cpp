#include "scene/EventQueue.h"

namespace ostrelvale {

bool EventQueue::PollEvent(sf::Event& event) {
    if (kept_.empty()) return PollOwnEvent(event);
    event = kept_.front();
    kept_.pop_front();
    return true;
}

void EventQueue::PutBack(const sf::Event& event) {
    kept_.push_front(event);
}

void EventQueue::PressFirst(sf::Keyboard::Key key) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    PutBack(event);
}

void EventQueue::Close() {
    // Closing the window throws its queue away, so what is pending is kept first: a key behind
    // the close request still reaches the frame.
    sf::Event event;
    while (PollOwnEvent(event)) kept_.push_back(event);
    CloseWindow();
}

bool EventQueue::KeepPending() {
    if (!IsOpen()) return false;
    sf::Event event;
    while (PollOwnEvent(event)) {
        if (event.type == sf::Event::Closed) {
            Close();
            return false;
        }
        kept_.push_back(event);
    }
    return true;
}

}  // namespace ostrelvale
