#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace ostrelvale {

// Where the view lands in a window of any size: at the largest whole-number scale that fits,
// so every map pixel is a square of screen pixels, centred, with black bars around it. A
// window smaller than the view shows it shrunk to fit, its shape kept.
class Letterbox {
public:
    // In window pixels.
    static sf::IntRect Area(sf::Vector2u window);
    // The same as a view's viewport: fractions of the window.
    static sf::FloatRect Viewport(sf::Vector2u window);
};

}  // namespace ostrelvale
