#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <functional>

namespace ostrelvale {

// Runs frames while the window is open and the stop test (if any) says go on; each frame is
// the frame operation followed by a display, which the window's frame limit paces.
void RunFrameLoop(sf::RenderWindow& window, const std::function<void()>& frame,
                  const std::function<bool()>& stop = nullptr);

}  // namespace ostrelvale
