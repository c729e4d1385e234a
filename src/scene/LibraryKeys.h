/*
 * Translates by offset within three runs, letters, digits and the keys from Escape on, with the
 * same bounds in both directions so that a known key survives the round trip.
 */
#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>

#include "common/KeyCodes.h"

namespace ostrelvale {

// The window library's keys as the game's key codes, and back.
struct LibraryKeys {
    // 0 for keys the library cannot identify, which no consumer reacts to.
    static constexpr std::int32_t CodeOf(sf::Keyboard::Key key) {
        if (key >= sf::Keyboard::A && key <= sf::Keyboard::Z) return KeyA + (key - sf::Keyboard::A);
        if (key >= sf::Keyboard::Num0 && key <= sf::Keyboard::Num9)
            return '0' + (key - sf::Keyboard::Num0);
        // Space lies 21 after Escape, so it gives 256 + 21 = 277. KeyCount is a count and no key,
        // hence the strict bound.
        if (key >= sf::Keyboard::Escape && key < sf::Keyboard::KeyCount)
            return KeyEscape + (key - sf::Keyboard::Escape);
        return 0;
    }
    // Unknown for codes of no key.
    static constexpr sf::Keyboard::Key KeyOf(std::int32_t code) {
        if (code >= KeyA && code < KeyA + 26)
            return static_cast<sf::Keyboard::Key>(sf::Keyboard::A + (code - KeyA));
        // The letter, digit and 256-upward ranges don't overlap, so the order of these tests
        // doesn't matter.
        if (code >= '0' && code <= '9')
            return static_cast<sf::Keyboard::Key>(sf::Keyboard::Num0 + (code - '0'));
        if (code >= KeyEscape && code < KeyEscape + (sf::Keyboard::KeyCount - sf::Keyboard::Escape))
            return static_cast<sf::Keyboard::Key>(sf::Keyboard::Escape + (code - KeyEscape));
        return sf::Keyboard::Unknown;
    }
};

// Stops the build if the library numbers these keys differently, since the fixed constants would
// then name other keys.
static_assert(LibraryKeys::CodeOf(sf::Keyboard::Space) == KeySpace &&
                  LibraryKeys::CodeOf(sf::Keyboard::Left) == KeyLeft &&
                  LibraryKeys::CodeOf(sf::Keyboard::Down) == KeyDown &&
                  LibraryKeys::CodeOf(sf::Keyboard::F11) == KeyF11 &&
                  LibraryKeys::CodeOf(sf::Keyboard::Enter) == KeyEnter &&
                  LibraryKeys::CodeOf(sf::Keyboard::Backspace) == KeyBackspace,
              "the game's codes follow the library's order of keys");

}  // namespace ostrelvale
