#include "app/Screen.h"

#include <SFML/Window/VideoMode.hpp>
#include <algorithm>

#include "app/Letterbox.h"
#include "app/WindowIcon.h"
#include "common/BuildSettings.h"
#include "common/ViewSize.h"

namespace ostrelvale {

namespace {

constexpr unsigned FrameLimit = 30;

// Places a length in the middle of another; at the start when it does not fit.
int Centred(unsigned space, unsigned length) {
    return std::max(0, (static_cast<int>(space) - static_cast<int>(length)) / 2);
}

// Where a window of the width starts across the screen: in the middle of its side's half when
// two fit side by side, else in the middle.
int Across(unsigned screen, unsigned width, ScreenSettings::Side side) {
    if (side == ScreenSettings::Side::Middle || screen < 2 * width) return Centred(screen, width);
    const int left = Centred(screen / 2, width);
    return side == ScreenSettings::Side::Left ? left : static_cast<int>(screen / 2) + left;
}

}  // namespace

Screen::Screen(sf::RenderWindow& window, const ScreenSettings& settings)
    : window_(window),
      fullScreen_(settings.fullScreen),
      side_(settings.side),
      windowSize_(settings.scale * ViewWidth, settings.scale * ViewHeight) {}

void Screen::Open() {
    Make(fullScreen_);
}

void Screen::Switch(EventQueue& events) {
    if (!events.KeepPending()) return;
    if (!fullScreen_) windowSize_ = window_.getSize();
    Make(!fullScreen_);
}

void Screen::Fit() {
    const sf::Vector2u size = window_.getSize();
    if (size == fitted_) return;
    sf::View view = window_.getView();
    view.setViewport(Letterbox::Viewport(size));
    window_.setView(view);
    fitted_ = size;
}

void Screen::Make(bool fullScreen) {
    const sf::ContextSettings settings(24, 8, 0);
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (fullScreen)
        window_.create(desktop, BuildSettings::ProgramName, sf::Style::Fullscreen, settings);
    else
        window_.create(sf::VideoMode(windowSize_.x, windowSize_.y, 32), BuildSettings::ProgramName,
                       sf::Style::Resize | sf::Style::Close, settings);
    window_.setIcon(WindowIcon::Size, WindowIcon::Size, WindowIcon::Pixels());
    window_.setFramerateLimit(FrameLimit);
    // Held keys act through the key state the scene keeps, not through repeated presses.
    window_.setKeyRepeatEnabled(false);
    // Without a window manager the library leaves a window where the screen's middle is its
    // top-left corner, partly off the screen.
    if (!fullScreen)
        window_.setPosition(
            {Across(desktop.width, windowSize_.x, side_), Centred(desktop.height, windowSize_.y)});
    fullScreen_ = fullScreen;
    fitted_ = {};
}

}  // namespace ostrelvale
