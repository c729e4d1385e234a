#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <memory>
#include <optional>

#include "common/GameKeys.h"
#include "scene/KeyboardPoller.h"

namespace ostrelvale {

// Where a copy takes its walking keys from. By default, like every other key, from the events
// of its window, which hears the keyboard only while it is in front. With a set of walking
// keys (--keys), from the keyboard itself, so that two players at one keyboard each walk their
// own copy whichever window is in front; the window then gives only the connection's keys.
struct InputSettings {
    const WalkKeys* walkKeys = nullptr;
    KeyboardPoller::KeyIsDown isDown = sf::Keyboard::isKeyPressed;
    // What the walking keys' looks have found, shared by the copies of these settings: each
    // Scene's reader goes on from where the one before it stopped, so a key let go between
    // the door step and the next level's first frame is still seen.
    std::shared_ptr<KeyboardPoller::Seen> seen = std::make_shared<KeyboardPoller::Seen>();
    // A key taken as pressed in the first frame, before the window's own events: S for
    // --serve, C for --join.
    std::optional<sf::Keyboard::Key> firstKey = std::nullopt;
    // For internet play: Ctrl+C and Ctrl+V are the window's commands for the invite, not C and
    // V. A plain copy takes them as its keys.
    bool windowCommands = false;
};

}  // namespace ostrelvale
