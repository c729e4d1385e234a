#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <ostream>

#include "common/ViewSize.h"

// Readable places and rectangles in test failure messages.
namespace sf {
inline void PrintTo(const Vector2f& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ')';
}
inline void PrintTo(const Vector2i& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ')';
}
inline void PrintTo(const IntRect& r, std::ostream* out) {
    *out << '(' << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ')';
}
}  // namespace sf

// One real window of the game's size for a whole test program, on the X display the tests
// run under.
inline sf::RenderWindow& TestWindow() {
    static sf::RenderWindow window(sf::VideoMode(ostrelvale::ViewWidth, ostrelvale::ViewHeight),
                                   "Ostrelvale tests");
    return window;
}

// A layout index that writes no walls, for maps of blank pictures.
constexpr std::int8_t NoLayout = 7;

// A blank picture of the given size, standing in for a level picture or a sprite sheet.
inline sf::Texture BlankPicture(unsigned width, unsigned height) {
    TestWindow();  // textures need the window's graphics context
    sf::Texture texture;
    if (width > 0 && height > 0) texture.create(width, height);
    return texture;
}
