#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>

#include "scene/ImageSet.h"
#include "scene/Scene.h"

namespace ostrelvale {

// Owns everything that lives for the whole run: the window, the pictures, the music and the
// current Scene, which the game flow replaces from phase to phase.
class Program {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the game until the window closes.
    void Run();

private:
    // Declared in reverse order of destruction: Scene, music, images, window.
    sf::RenderWindow window_;
    ImageSet images_;
    sf::Music music_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace ostrelvale
