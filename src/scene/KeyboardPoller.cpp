/*
 * Compares each look at the keyboard with the state in seen_ and queues a signed arrow code per
 * difference, which Take hands out oldest first. The entries of walks_ and seen_->down must keep
 * the same order, since one index serves both.
 */
#include "scene/KeyboardPoller.h"

#include <utility>

#include "common/KeyCodes.h"
#include "scene/LibraryKeys.h"

namespace ostrelvale {

KeyboardPoller::KeyboardPoller(const WalkKeys& keys, KeyIsDown isDown, std::shared_ptr<Seen> seen)
    : walks_{{{LibraryKeys::KeyOf(keys.up), KeyUp},
              {LibraryKeys::KeyOf(keys.left), KeyLeft},
              {LibraryKeys::KeyOf(keys.down), KeyDown},
              {LibraryKeys::KeyOf(keys.right), KeyRight}}},
      isDown_(std::move(isDown)),
      seen_(std::move(seen)) {}

void KeyboardPoller::Poll() {
    bool now[4];
    for (std::size_t i = 0; i < walks_.size(); ++i) now[i] = isDown_(walks_[i].key);
    // A hand that moves from one key to another lets go first: the hero stops, then turns.
    for (const bool pressed : {false, true}) {
        for (std::size_t i = 0; i < walks_.size(); ++i) {
            bool& down = seen_->down[i];
            // Moving from left to up between two looks queues -291 in the first pass, then +293 in
            // the second.
            if (now[i] != pressed || down == pressed) continue;
            down = pressed;
            seen_->changes.push_back(pressed ? walks_[i].code : -walks_[i].code);
        }
    }
}

bool KeyboardPoller::Take(std::int32_t& keyInput) {
    if (seen_->changes.empty()) return false;
    keyInput = seen_->changes.front();
    seen_->changes.pop_front();
    return true;
}

}  // namespace ostrelvale
