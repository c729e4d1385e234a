#pragma once

#include <SFML/Graphics/Image.hpp>
#include <array>
#include <string>

namespace ostrelvale {

// The desktop's pictures of the game: the window icon's pixels at the sizes desktops and
// software centres ask for. Each is the window icon enlarged by a whole number, so the pixel
// art stays sharp, centred on a see-through square when the size is no multiple of it; a size
// below the window icon's own is it shrunk by a whole number, each pixel the mean of a square.
class DesktopIcon {
public:
    static constexpr std::array<unsigned, 5> Sizes = {32, 48, 64, 128, 256};
    // The sizes Windows picks a program's icon from: the small one of lists, title bars and
    // the task bar, the desktop's, Explorer's large icons and its largest view.
    static constexpr std::array<unsigned, 4> WindowsSizes = {16, 32, 48, 256};

    static sf::Image Make(unsigned size);
    // Writes the Windows icon file (.ico) of the same pictures at each of WindowsSizes, each a
    // PNG image, which Windows reads since Vista. False, having said why on standard error,
    // when it cannot.
    static bool SaveWindowsIcon(const std::string& path);
};

}  // namespace ostrelvale
