#include "app/Screen.h"

#include <SFML/Window/VideoMode.hpp>
#include <algorithm>
#include <string>

#include "app/DisplayProbe.h"
#include "app/Letterbox.h"
#include "app/OptionTable.h"
#include "common/BuildSettings.h"
#include "common/ProgramLine.h"
#include "common/ViewSize.h"
#include "common/WindowIcon.h"

namespace ostrelvale {

namespace {

// Places a length in the middle of another; at the start when it does not fit.
int Centred(unsigned space, unsigned length) {
    return std::max(0, (static_cast<int>(space) - static_cast<int>(length)) / 2);
}

// The largest whole multiple of the view that a screen of this size holds, at least 1.
unsigned LargestScale(sf::Vector2u screen) {
    return std::max(1u, std::min(screen.x / ViewWidth, screen.y / ViewHeight));
}

// Where a window of the width starts across the screen: in the middle of its side's half when
// two fit side by side, else in the middle.
int Across(unsigned screen, unsigned width, ScreenSettings::Side side) {
    if (side == ScreenSettings::Side::Middle || screen < 2 * width) return Centred(screen, width);
    const int left = Centred(screen / 2, width);
    return side == ScreenSettings::Side::Left ? left : static_cast<int>(screen / 2) + left;
}

}  // namespace

Screen::Screen(sf::RenderWindow& window, const ScreenSettings& settings, std::ostream& errors,
               NoticeQueue& notices)
    : window_(window), errors_(errors), notices_(notices), settings_(settings) {}

void Screen::Open() {
    const sf::Vector2u screen = DisplayProbe().ScreenSize();
    unsigned scale = settings_.scale;
    // A window larger than the screen would show a corner of the picture; a screen of unknown
    // size is taken at its word.
    if (screen.x > 0 && screen.y > 0 && scale > LargestScale(screen)) {
        scale = LargestScale(screen);
        const std::string option = OptionTable::Name(OptionTable::Id::Scale) + " ";
        ProgramLine::Write(errors_, option + std::to_string(settings_.scale) +
                                        " does not fit the " + std::to_string(screen.x) + " x " +
                                        std::to_string(screen.y) + " screen; the window opens at " +
                                        option + std::to_string(scale));
    }
    windowSize_ = {scale * ViewWidth, scale * ViewHeight};
    Make(settings_.fullScreen && FullScreenOffered());
}

void Screen::Handle(ScreenEvents& events) {
    if (events.Gather() && window_.isOpen() && (fullScreen_ || FullScreenOffered())) {
        if (!fullScreen_) windowSize_ = window_.getSize();
        Make(!fullScreen_);
    }
    const sf::Vector2u size = window_.getSize();
    if (size == fitted_) return;
    viewport_ = Letterbox::Viewport(size);
    fitted_ = size;
}

bool Screen::FullScreenOffered() {
    const DisplayProbe display;
    // The library's full screen needs one of the modes it lists (on X, from RandR); asked
    // without, it falls back on the first listed mode, and with none listed crashes.
    const bool offered = display.ListsModes() && sf::VideoMode::getDesktopMode().isValid();
    if (!offered && !saidNoFullScreen_) {
        notices_.Put(Notice::NoFullScreen);
        saidNoFullScreen_ = true;
    }
    return offered;
}

void Screen::Make(bool fullScreen) {
    if (fullScreen)
        window_.create(sf::VideoMode::getDesktopMode(), BuildSettings::ProgramName,
                       sf::Style::Fullscreen, WindowContext);
    else
        window_.create(sf::VideoMode(windowSize_.x, windowSize_.y, WindowBitsPerPixel),
                       BuildSettings::ProgramName, WindowStyle, WindowContext);
    window_.setIcon(WindowIcon::Size, WindowIcon::Size, WindowIcon::Pixels());
    window_.setFramerateLimit(FrameLimit);
    // Held keys act through the key state the scene keeps, not through repeated presses.
    window_.setKeyRepeatEnabled(false);
    // Without a window manager the library leaves a window where the screen's middle is its
    // top-left corner, partly off the screen.
    const sf::Vector2u screen = DisplayProbe().ScreenSize();
    if (!fullScreen && screen.x > 0)
        window_.setPosition(
            {Across(screen.x, windowSize_.x, settings_.side), Centred(screen.y, windowSize_.y)});
    fullScreen_ = fullScreen;
    fitted_ = {};
}

}  // namespace ostrelvale
