#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <ostream>

#include "app/ScreenEvents.h"
#include "app/ScreenSettings.h"
#include "common/NoticeQueue.h"

namespace ostrelvale {

// The one owner of the game's window on the screen: its size, full screen and the letterbox.
// Makes the window as asked, a whole multiple of the view's size centred on the screen (the
// largest multiple that fits when a larger one is asked) or the full screen in the desktop's
// mode, each time with the icon, the frame limit and key repeat off; switches between the two on
// F11 by making it anew; and works out where the view lands in it. What the view shows is the
// camera's. Where the display offers no full screen, the window stays a window, a notice once;
// a scale cut to the screen is said on the error stream.
class Screen {
public:
    // The window, the error stream and the notices must outlive the screen.
    Screen(sf::RenderWindow& window, const ScreenSettings& settings, std::ostream& errors,
           NoticeQueue& notices);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void Open();
    // Once a frame, before the Scene reads the events: gathers them, switches between window and
    // full screen when F11 asks, and fits the letterbox to the window's size. A window comes back
    // from full screen at the size it had.
    void Handle(ScreenEvents& events);
    // Where the view lands in the window, as a view's viewport: the letterbox.
    const sf::FloatRect& Viewport() const { return viewport_; }

private:
    void Make(bool fullScreen);
    bool FullScreenOffered();

    sf::RenderWindow& window_;
    std::ostream& errors_;
    NoticeQueue& notices_;
    ScreenSettings settings_;
    bool fullScreen_ = false;
    bool saidNoFullScreen_ = false;
    sf::Vector2u windowSize_;  // the size of the window when it is not full screen
    sf::Vector2u fitted_;      // the size the viewport was fitted to
    sf::FloatRect viewport_{0.f, 0.f, 1.f, 1.f};
};

}  // namespace ostrelvale
