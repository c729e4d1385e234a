#include "scene/EventQueue.h"

#include <algorithm>

namespace ostrelvale {

bool EventQueue::PollEvent(sf::Event& event) {
    if (kept_.empty()) return PollOwnEvent(event);
    event = kept_.front();
    kept_.pop_front();
    return true;
}

bool EventQueue::TakeKept(bool (*matches)(const sf::Event&)) {
    const auto before = kept_.size();
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), matches), kept_.end());
    return kept_.size() != before;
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
