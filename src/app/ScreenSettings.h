#pragma once

namespace ostrelvale {

// How the window opens: its size as a whole multiple of the view, or full screen.
struct ScreenSettings {
    static constexpr unsigned MinScale = 1;
    static constexpr unsigned MaxScale = 8;
    // Where the window opens: in the middle of the screen, or in the middle of its left or
    // right half when the screen is wide enough for two windows side by side (--pair).
    enum class Side { Middle, Left, Right };

    unsigned scale = MinScale;
    bool fullScreen = false;
    Side side = Side::Middle;
};

}  // namespace ostrelvale
