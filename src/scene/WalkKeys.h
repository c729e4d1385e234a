#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <string_view>

namespace ostrelvale {

// A set of four keys that one player walks with, when two players share one keyboard and each
// copy of the game reads its own set (--keys). Each key stands for the arrow of its direction.
struct WalkKeys {
    const char* name;         // as given on the command line
    const char* description;  // for the help
    sf::Keyboard::Key up, left, down, right;

    // The set of that name; null when there is none.
    static const WalkKeys* Named(std::string_view name);
};

// Every set there is, in the order the help lists them.
inline constexpr WalkKeys WalkKeySets[] = {
    {"arrows", "the arrow keys", sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down,
     sf::Keyboard::Right},
    {"ijkl", "I, J, K, L for up, left, down, right", sf::Keyboard::I, sf::Keyboard::J,
     sf::Keyboard::K, sf::Keyboard::L},
};

}  // namespace ostrelvale
