#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <chrono>

#include "net/WaitWatch.h"
#include "scene/EventQueue.h"

namespace ostrelvale {

class Scene;

// The player's say while the network waits within a frame: closing the window gives the wait
// up, and so does the key with which the network stops. Every event that comes meanwhile is
// kept in the frame's queue, in order, for the following frames.
// Given the Scene and its window, it also keeps the window alive: once a wait has lasted
// FirstShow, the Scene's frame as it stands, with the status line, is shown every ShowPeriod.
class PlayerWatch : public WaitWatch {
public:
    static constexpr std::chrono::milliseconds FirstShow{250};
    static constexpr std::chrono::milliseconds ShowPeriod{200};

    explicit PlayerWatch(EventQueue& events) : events_(events) {}
    PlayerWatch(EventQueue& events, Scene& scene, sf::RenderWindow& window,
                const sf::FloatRect& viewport)
        : events_(events), scene_(&scene), window_(&window), viewport_(viewport) {}

    WaitVerdict Check() override;
    // How often the window was shown since the watch was made.
    int Shown() const { return shown_; }

private:
    void ShowWait();

    EventQueue& events_;
    Scene* scene_ = nullptr;
    sf::RenderWindow* window_ = nullptr;
    sf::FloatRect viewport_;
    std::chrono::steady_clock::time_point lastShown_{};
    int shown_ = 0;
};

}  // namespace ostrelvale
