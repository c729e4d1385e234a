#pragma once

#include <cstdint>

namespace ostrelvale {

// The picture in the window's title bar and task bar: Tebrin's head, built into the program so
// the window has its icon even before any file has been loaded.
class WindowIcon {
public:
    static constexpr unsigned Size = 32;
    // Size * Size * 4 bytes: R, G, B, A per pixel, rows from top to bottom.
    static const std::uint8_t* Pixels();
};

}  // namespace ostrelvale
