/*
 * Asks stop before each frame; a frame that closes the window still gets its display call.
 */
#include "app/FrameLoop.h"

namespace ostrelvale {

void RunFrameLoop(sf::RenderWindow& window, const std::function<void()>& frame,
                  const std::function<bool()>& stop) {
    while (window.isOpen()) {
        if (stop && stop()) return;
        frame();
        window.display();
    }
}

}  // namespace ostrelvale
