#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <functional>
#include <memory>
#include <ostream>

#include "net/NetSettings.h"
#include "scene/ImageSet.h"
#include "scene/Scene.h"

namespace ostrelvale {

// Decides which Scene runs: the start screen until the window closes or the hero stands on a
// door, then the home map alone (solo door) or with the network console (network door); any
// other way out ends the game.
class GameFlow {
public:
    // One frame of a Scene, without the display. The game runs Scene::Update on the window;
    // tests script the events.
    using Frame = std::function<void(Scene&)>;

    // scene is the program's current Scene: replaced here, left for the program to destroy.
    // Every Scene writes its trace lines to trace and connects with the settings net.
    static void Run(sf::RenderWindow& window, const ImageSet& images, std::ostream& trace,
                    std::unique_ptr<Scene>& scene, const Frame& frame,
                    const NetSettings& net = NetSettings{});

private:
    // Destroys the current Scene first, then makes one on the level.
    static void StartScene(sf::RenderWindow& window, const ImageSet& images, std::ostream& trace,
                           const NetSettings& net, std::unique_ptr<Scene>& scene, LevelId level);
};

}  // namespace ostrelvale
