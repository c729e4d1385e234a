#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include "app/ScreenSettings.h"
#include "scene/EventQueue.h"

namespace ostrelvale {

// The game's window on the screen. Makes it as asked, a window of a whole multiple of the
// view's size centred on the screen or the full screen in the desktop's mode, each time with
// the icon, the frame limit and key repeat off; switches between the two by making it anew;
// and keeps the view letterboxed in it. Only where the view lands changes: what it shows is
// the camera's.
class Screen {
public:
    // The window must outlive the screen.
    Screen(sf::RenderWindow& window, const ScreenSettings& settings);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void Open();
    // Full screen to window or back. The window's pending events are kept in events first,
    // since the old window takes its queue with it; a close request among them closes the
    // window instead. A window comes back at the size it had.
    void Switch(EventQueue& events);
    // After a change of the window's size: the letterbox becomes the viewport of the window's
    // current view. Whoever sets another view keeps that viewport (the Scene does).
    void Fit();

    bool IsFullScreen() const { return fullScreen_; }

private:
    void Make(bool fullScreen);

    sf::RenderWindow& window_;
    bool fullScreen_;
    ScreenSettings::Side side_;
    sf::Vector2u windowSize_;  // the size of the window when it is not full screen
    sf::Vector2u fitted_;      // the size the viewport was fitted to
};

}  // namespace ostrelvale
