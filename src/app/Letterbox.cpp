/*
 * Works out the view's centred rectangle in whole pixels, then divides it by the window's size for
 * the viewport.
 */
#include "app/Letterbox.h"

#include <algorithm>

#include "common/ViewSize.h"

namespace ostrelvale {

sf::IntRect Letterbox::Area(sf::Vector2u window) {
    // The smaller quotient fits both ways: for a view of 4 x 3, a window of 10 x 9 gives min(2, 3)
    // = 2, so 8 x 6 at (1, 1).
    const unsigned scale = std::min(window.x / ViewWidth, window.y / ViewHeight);
    sf::Vector2u size(scale * ViewWidth, scale * ViewHeight);
    // The cross products compare the two ratios without the rounding of whole-number division.
    if (scale == 0) {
        // The side that is tighter for the view's shape decides, rounded down.
        if (window.x * ViewHeight <= window.y * ViewWidth)
            size = {window.x, window.x * ViewHeight / ViewWidth};
        else
            size = {window.y * ViewWidth / ViewHeight, window.y};
    }
    return sf::IntRect(static_cast<int>((window.x - size.x) / 2),
                       static_cast<int>((window.y - size.y) / 2), static_cast<int>(size.x),
                       static_cast<int>(size.y));
}

sf::FloatRect Letterbox::Viewport(sf::Vector2u window) {
    // A side of 0 would make the divisions below 0 / 0.
    if (window.x == 0 || window.y == 0) return sf::FloatRect(0.f, 0.f, 1.f, 1.f);
    const sf::IntRect area = Area(window);
    const float width = static_cast<float>(window.x);
    const float height = static_cast<float>(window.y);
    return sf::FloatRect(
        static_cast<float>(area.left) / width, static_cast<float>(area.top) / height,
        static_cast<float>(area.width) / width, static_cast<float>(area.height) / height);
}

}  // namespace ostrelvale
