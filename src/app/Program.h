#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>

#include "net/NetSettings.h"
#include "scene/ImageSet.h"
#include "scene/Scene.h"
#include "scene/WindowEvents.h"

namespace ostrelvale {

// Owns everything that lives for the whole run: the window and its events, the pictures, the
// music, the connection's settings and the current Scene, which the game flow replaces from
// phase to phase.
class Program {
public:
    explicit Program(const NetSettings& net);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the game until the window closes.
    void Run();

private:
    // Declared in reverse order of destruction: Scene, music, images, events, window.
    sf::RenderWindow window_;
    WindowEvents events_{window_};
    ImageSet images_;
    sf::Music music_;
    NetSettings net_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace ostrelvale
