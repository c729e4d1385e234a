#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <memory>
#include <ostream>

#include "map/Levels.h"
#include "net/NetSettings.h"
#include "net/NetworkRun.h"
#include "scene/ImageSet.h"
#include "scene/InputSettings.h"
#include "scene/Scene.h"
#include "scene/StatusLine.h"

namespace ostrelvale {

// Decides which Scene runs, phase by phase, as the levels and doors tables say: the first phase
// is the start screen's; a level whose doors end its phase ends it as soon as the hero stands on
// a door, and that door's row names the next level, with the network console or without. A door
// with no row, or a phase that ends with the window closed, ends the game.
//
// Owns the current Scene; every Scene draws on the window, takes its pictures and its font from
// the images, writes its trace lines to the trace and its news to the status line, connects with
// the network settings and reads its walking keys as the input settings say; their connections
// share what the run gives them, when given. The window, the images, the trace, the status line
// and the run's parts must outlive the flow.
class GameFlow {
public:
    GameFlow(sf::RenderWindow& window, const ImageSet& images, std::ostream& trace,
             StatusLine& status, const NetSettings& net = NetSettings{},
             const InputSettings& input = InputSettings{}, NetworkRun* run = nullptr);
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Begins the next phase: destroys the current Scene, then makes and loads the next level's.
    // False when the game is over; the window is then closed and the last Scene stays until the
    // flow is destroyed. Even a phase whose window closed in the frame that stepped onto a door
    // is followed by the door's level, which runs no frame.
    bool NextPhase();
    // Whether the phase runs another frame: the window is open and no door under the hero ends
    // the phase. Asked before every frame, the first one included.
    bool PhaseGoesOn() const;

    // The Scene running now, or last; null before the first phase.
    Scene* CurrentScene() { return scene_.get(); }
    const Scene* CurrentScene() const { return scene_.get(); }

private:
    void StartScene(const Level& level, bool console);

    sf::RenderWindow& window_;
    const ImageSet& images_;
    std::ostream& trace_;
    StatusLine& status_;
    NetSettings net_;
    InputSettings input_;
    NetworkRun* run_;
    const Level* level_ = nullptr;  // of the current Scene
    std::unique_ptr<Scene> scene_;
};

}  // namespace ostrelvale
