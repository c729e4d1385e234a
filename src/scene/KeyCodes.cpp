/*
 * Maps a library key by its offset within one of three consecutive runs, so Num3 gives '0' + 3 =
 * 51.
 */
#include "scene/KeyCodes.h"

std::int32_t KeyCodeOf(sf::Keyboard::Key key) {
    if (key >= sf::Keyboard::A && key <= sf::Keyboard::Z) return KeyA + (key - sf::Keyboard::A);
    if (key >= sf::Keyboard::Num0 && key <= sf::Keyboard::Num9)
        return '0' + (key - sf::Keyboard::Num0);
    if (key >= sf::Keyboard::Escape && key < sf::Keyboard::KeyCount)
        return KeyEscape + (key - sf::Keyboard::Escape);
    return 0;
}
