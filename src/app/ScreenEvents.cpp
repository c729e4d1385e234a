#include "app/ScreenEvents.h"

namespace ostrelvale {

bool ScreenEvents::TakeSwitch() {
    const bool asked = switchAsked_;
    switchAsked_ = false;
    return asked;
}

bool ScreenEvents::PollOwnEvent(sf::Event& event) {
    if (!WindowEvents::PollOwnEvent(event)) return false;
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::F11)
        switchAsked_ = !switchAsked_;
    return true;
}

}  // namespace ostrelvale
