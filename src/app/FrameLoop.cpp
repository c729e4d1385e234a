#include "app/FrameLoop.h"

void RunFrameLoop(sf::RenderWindow& window, const std::function<void()>& frame,
                  const std::function<bool()>& stop) {
    while (window.isOpen()) {
        if (stop && stop()) return;
        frame();
        window.display();
    }
}
