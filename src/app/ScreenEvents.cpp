/*
 * Queues the window's events for later polling; both public reading paths go through Listen, so
 * F11 counts whichever one takes it.
 */
#include "app/ScreenEvents.h"

#include "common/GameKeys.h"
#include "scene/LibraryKeys.h"

namespace ostrelvale {

bool ScreenEvents::Gather() {
    sf::Event event;
    while (Listen(event)) gathered_.push_back(event);
    const bool asked = switchAsked_;
    // Cleared once read, so one press is reported by one call only.
    switchAsked_ = false;
    return asked;
}

bool ScreenEvents::PollOwnEvent(sf::Event& event) {
    // Queued events are older than the window's pending ones, so they go first to keep the order.
    if (gathered_.empty()) return Listen(event);
    event = gathered_.front();
    gathered_.pop_front();
    return true;
}

bool ScreenEvents::Listen(sf::Event& event) {
    if (!WindowEvents::PollOwnEvent(event)) return false;
    if (event.type == sf::Event::KeyPressed &&
        LibraryKeys::CodeOf(event.key.code) == GameKeys::FullScreen.code)
        switchAsked_ = !switchAsked_;
    return true;
}

}  // namespace ostrelvale
