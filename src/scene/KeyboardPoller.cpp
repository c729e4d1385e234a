#include "scene/KeyboardPoller.h"

#include <utility>

#include "common/KeyCodes.h"

namespace ostrelvale {

KeyboardPoller::KeyboardPoller(const WalkKeys& keys, KeyIsDown isDown)
    : walks_{{{keys.up, KeyUp, false},
              {keys.left, KeyLeft, false},
              {keys.down, KeyDown, false},
              {keys.right, KeyRight, false}}},
      isDown_(std::move(isDown)) {}

void KeyboardPoller::Poll() {
    bool now[4];
    for (std::size_t i = 0; i < walks_.size(); ++i) now[i] = isDown_(walks_[i].key);
    // A hand that moves from one key to another lets go first: the hero stops, then turns.
    for (const bool pressed : {false, true}) {
        for (std::size_t i = 0; i < walks_.size(); ++i) {
            if (now[i] != pressed || walks_[i].down == pressed) continue;
            walks_[i].down = pressed;
            changes_.push_back(pressed ? walks_[i].code : -walks_[i].code);
        }
    }
}

bool KeyboardPoller::Take(std::int32_t& keyInput) {
    if (changes_.empty()) return false;
    keyInput = changes_.front();
    changes_.pop_front();
    return true;
}

}  // namespace ostrelvale
