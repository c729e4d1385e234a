#pragma once

namespace ostrelvale {

// How the window opens: its size as a whole multiple of the view, or full screen.
struct ScreenSettings {
    static constexpr unsigned MinScale = 1;
    static constexpr unsigned MaxScale = 8;

    unsigned scale = MinScale;
    bool fullScreen = false;
};

}  // namespace ostrelvale
