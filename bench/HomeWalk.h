#pragma once

// The walk both frame benchmarks script: the hero on the home map, sent right and left by key
// events so that the camera keeps moving, and the bare loops' copy of the same moves.

#include <sys/resource.h>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <deque>

#include "common/MoveState.h"
#include "common/ViewSize.h"
#include "map/Levels.h"
#include "scene/EventQueue.h"

namespace ostrelvale::bench {

// The hero starts at its place on the home map, x 655 on row 26, where x 565 to 745 is free
// floor: it walks right for half a leg, then back and forth over whole legs, so the camera
// keeps moving.
constexpr int HalfLeg = 20;
constexpr int Leg = 40;
inline const Level& Home = *LevelOf(LevelHome);
// The camera centre stays where the view fits inside the map's width.
inline const float CameraMinX = ViewWidth / 2.f;
inline const float CameraMaxX =
    static_cast<float>(Home.layout->Columns() * TileSize) - ViewWidth / 2.f;

// +1 walking right, -1 walking left; which way the hero is sent at each frame.
inline int Direction(int frame) {
    if (frame < HalfLeg) return 1;
    return ((frame - HalfLeg) / Leg) % 2 == 0 ? -1 : 1;
}

inline bool TurnsAt(int frame) {
    return frame == 0 || Direction(frame) != Direction(frame - 1);
}

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The window's own events first, as the game reads them, then the scripted walk.
class WalkEvents : public EventQueue {
public:
    explicit WalkEvents(sf::Window& window) : window_(window) {}

    void Turn(int direction) {
        if (direction > 0) {
            Push(sf::Event::KeyReleased, sf::Keyboard::Left);
            Push(sf::Event::KeyPressed, sf::Keyboard::Right);
        } else {
            Push(sf::Event::KeyReleased, sf::Keyboard::Right);
            Push(sf::Event::KeyPressed, sf::Keyboard::Left);
        }
    }

protected:
    bool PollOwnEvent(sf::Event& event) override {
        if (window_.pollEvent(event)) return true;
        if (pending_.empty()) return false;
        event = pending_.front();
        pending_.pop_front();
        return true;
    }
    void CloseWindow() override {}
    bool IsOpen() const override { return true; }

private:
    void Push(sf::Event::EventType type, sf::Keyboard::Key key) {
        sf::Event event{};
        event.type = type;
        event.key.code = key;
        pending_.push_back(event);
    }

    sf::Window& window_;
    std::deque<sf::Event> pending_;
};

}  // namespace ostrelvale::bench
