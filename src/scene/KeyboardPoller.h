#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "common/GameKeys.h"

namespace ostrelvale {

// Reads a set of walking keys from the keyboard itself, whichever window has the focus, and
// turns what changed between two looks into the key events of the arrows they stand for
// (+code pressed, -code released). A key held down for one look at least is never missed,
// and no change is dropped: each waits in order until it is taken.
class KeyboardPoller {
public:
    // Whether a key is held down now. The game asks the window library, which on X reads the
    // whole keyboard's state whatever window is in front; tests script it.
    using KeyIsDown = std::function<bool(sf::Keyboard::Key)>;

    // What the looks have found so far: the keys down, by direction (up, left, down, right),
    // and the changes not yet taken. Nothing seen yet is every key up.
    struct Seen {
        std::array<bool, 4> down{};
        std::deque<std::int32_t> changes;
    };

    // Goes on from what was seen, which the poller shares with those before and after it: the
    // keyboard does not start afresh when a Scene does, so a key let go between two Scenes is
    // a release for the second.
    KeyboardPoller(const WalkKeys& keys, KeyIsDown isDown, std::shared_ptr<Seen> seen);

    // Looks at the four keys once; the releases found come before the presses.
    void Poll();
    // The oldest change not yet taken, as KeyInput; false when there is none.
    bool Take(std::int32_t& keyInput);

private:
    struct Walk {
        sf::Keyboard::Key key;
        std::int32_t code;  // of the arrow it stands for
    };

    std::array<Walk, 4> walks_;
    KeyIsDown isDown_;
    std::shared_ptr<Seen> seen_;
};

}  // namespace ostrelvale
