#pragma once

#include <SFML/Graphics/Image.hpp>
#include <array>

namespace ostrelvale {

// The desktop's pictures of the game: the window icon's pixels at the sizes desktops and
// software centres ask for. Each is the window icon enlarged by a whole number, so the pixel
// art stays sharp, centred on a see-through square when the size is no multiple of it.
class DesktopIcon {
public:
    static constexpr std::array<unsigned, 5> Sizes = {32, 48, 64, 128, 256};

    static sf::Image Make(unsigned size);
};

}  // namespace ostrelvale
