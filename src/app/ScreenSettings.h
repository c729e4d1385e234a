#pragma once

#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/WindowStyle.hpp>
#include <cstdint>

#include "common/FrameLimit.h"

namespace ostrelvale {

// The window the game makes when it is not full screen: colours per pixel, frame and buttons,
// and in both cases the GL context (depth and stencil bits, no antialiasing).
constexpr unsigned WindowBitsPerPixel = 32;
constexpr std::uint32_t WindowStyle = sf::Style::Resize | sf::Style::Close;
inline const sf::ContextSettings WindowContext(24, 8, 0);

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
