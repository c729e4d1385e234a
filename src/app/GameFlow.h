#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <functional>
#include <memory>
#include <ostream>

#include "net/NetSettings.h"
#include "resources/ResourceStore.h"
#include "scene/ImageSet.h"
#include "scene/InputSettings.h"
#include "scene/Scene.h"

namespace ostrelvale {

// Decides which Scene runs: the start screen until the window closes or the hero stands on a
// door, then the level that door opens, with the network console where the door says so
// (Doors); a door with no row there, or any other way out, ends the game. Owns the current Scene;
// every Scene draws on the window, takes its pictures from the images, writes its trace lines to
// the trace, connects with the network settings and reads its walking keys as the input settings
// say; the console takes its font from the store. The window, the images, the store and the
// trace must outlive the flow.
class GameFlow {
public:
    // One frame of a Scene, without the display. The game runs Scene::Update on the window;
    // tests script the events.
    using Frame = std::function<void(Scene&)>;

    GameFlow(sf::RenderWindow& window, const ImageSet& images, ResourceStore& resources,
             std::ostream& trace, const NetSettings& net = NetSettings{},
             const InputSettings& input = InputSettings{});
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Runs the phases until the game ends. The last Scene stays until the flow is destroyed.
    void Run(const Frame& frame);
    // The Scene running now, or last; null before Run.
    const Scene* CurrentScene() const { return scene_.get(); }

private:
    // Destroys the current Scene first, then makes one on the level.
    void StartScene(LevelId level);

    sf::RenderWindow& window_;
    const ImageSet& images_;
    ResourceStore& resources_;
    std::ostream& trace_;
    NetSettings net_;
    InputSettings input_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace ostrelvale
