/*
 * Checks for each window size that the area in whole pixels and the viewport in fractions of the
 * window give the same rectangle.
 */
#include <gtest/gtest.h>

#include "app/Letterbox.h"

namespace {

using namespace ostrelvale;

// Window size, then where the 640 x 480 view lands in it.
TEST(Letterbox, ViewAtTheLargestWholeScaleCentredOrShrunkToFit) {
    struct Case {
        sf::Vector2u window;
        sf::IntRect area;
    };
    // At 1000 x 700 only scale 1 fits, leaving margins of 360 / 2 = 180 and 220 / 2 = 110. At 1279
    // x 959 scale 2 misses by one pixel, and the odd margins 639 and 479 halve downwards to 319
    // and 239.
    const Case cases[] = {
        {{640, 480}, {0, 0, 640, 480}},       {{1280, 960}, {0, 0, 1280, 960}},
        {{1920, 1080}, {320, 60, 1280, 960}}, {{1000, 700}, {180, 110, 640, 480}},
        {{1279, 959}, {319, 239, 640, 480}},  {{3840, 2160}, {640, 120, 2560, 1920}},
        {{5120, 3840}, {0, 0, 5120, 3840}},   {{500, 300}, {50, 0, 400, 300}},
        {{700, 300}, {150, 0, 400, 300}},     {{320, 480}, {0, 120, 320, 240}},
        {{639, 480}, {0, 0, 639, 479}},       {{0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const sf::IntRect area = Letterbox::Area(c.window);
        EXPECT_EQ(area, c.area) << c.window.x << " x " << c.window.y;
        // The viewport, turned into pixels as the window library does, is the same area.
        if (c.window.x == 0) continue;
        const sf::FloatRect viewport = Letterbox::Viewport(c.window);
        const float width = static_cast<float>(c.window.x);
        const float height = static_cast<float>(c.window.y);
        // The cast truncates, so adding 0.5 first rounds to the nearest pixel and absorbs small
        // float errors in the fractions.
        EXPECT_EQ(sf::IntRect(static_cast<int>(0.5f + width * viewport.left),
                              static_cast<int>(0.5f + height * viewport.top),
                              static_cast<int>(0.5f + width * viewport.width),
                              static_cast<int>(0.5f + height * viewport.height)),
                  c.area)
            << c.window.x << " x " << c.window.y;
    }
}

}  // namespace
