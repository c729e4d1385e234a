#pragma once

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>

#include "app/ImageSet.h"
#include "scene/Scene.h"

// Owns everything that lives for the whole run and runs the game: the start screen, then the
// home map alone or with the network console, depending on the door the hero takes.
class Program {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the game until the window closes.
    void Run();

private:
    void RunGameFlow();
    // Replaces the current Scene (the old one is destroyed first) with one on the given level.
    void StartScene(LevelId level);

    // Declared in reverse order of destruction: Scene, music, images, window.
    sf::RenderWindow window_;
    ImageSet images_;
    sf::Music music_;
    std::unique_ptr<Scene> scene_;
};
