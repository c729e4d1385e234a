/*
 * Enlarges the window icon by copying each source pixel into a square block, centred on a
 * transparent image.
 */
#include "DesktopIcon.h"

#include "common/WindowIcon.h"

namespace ostrelvale {

sf::Image DesktopIcon::Make(unsigned size) {
    // Rounds down: a 32-pixel icon asked for at 48 gets scale 1 and a margin of 8.
    const unsigned scale = size / WindowIcon::Size;
    const unsigned margin = (size - scale * WindowIcon::Size) / 2;
    sf::Image icon;
    icon.create(size, size, sf::Color::Transparent);
    const std::uint8_t* pixels = WindowIcon::Pixels();
    for (unsigned y = 0; y < scale * WindowIcon::Size; ++y) {
        for (unsigned x = 0; x < scale * WindowIcon::Size; ++x) {
            const std::uint8_t* p = pixels + 4 * ((y / scale) * WindowIcon::Size + x / scale);
            icon.setPixel(margin + x, margin + y, sf::Color(p[0], p[1], p[2], p[3]));
        }
    }
    return icon;
}

}  // namespace ostrelvale
