#include "scene/EventSource.h"

#include "common/KeyCodes.h"
#include "scene/EventReader.h"

namespace ostrelvale {

bool EventSource::PollEvent(sf::Event& event) {
    if (kept_.empty()) return PollOwnEvent(event);
    event = kept_.front();
    kept_.pop_front();
    return true;
}

void EventSource::Close() {
    // Closing the window throws its queue away, so what is pending is kept first: a key behind
    // the close request still reaches the frame.
    sf::Event event;
    while (PollOwnEvent(event)) kept_.push_back(event);
    CloseWindow();
}

WaitVerdict EventSource::Check() {
    if (!IsOpen()) return WaitVerdict::GiveUp;
    sf::Event event;
    while (PollOwnEvent(event)) {
        if (event.type == sf::Event::Closed) {
            Close();
            return WaitVerdict::GiveUp;
        }
        kept_.push_back(event);
    }
    // A stays pending so that it also becomes the frame's key: the key that started the wait
    // would otherwise still be the last one, and start it again.
    for (const sf::Event& kept : kept_) {
        const bool isKey =
            kept.type == sf::Event::KeyPressed || kept.type == sf::Event::KeyReleased;
        if (isKey && EventReader::KeyCodeOf(kept.key.code) == KeyA) return WaitVerdict::GiveUp;
    }
    return WaitVerdict::KeepWaiting;
}

}  // namespace ostrelvale
