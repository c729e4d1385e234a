#include "app/GameFlow.h"

#include "app/FrameLoop.h"

namespace ostrelvale {

void GameFlow::StartScene(sf::RenderWindow& window, const ImageSet& images, std::ostream& trace,
                          const NetSettings& net, std::unique_ptr<Scene>& scene, LevelId level) {
    scene.reset();  // its connection ends before the next Scene begins
    scene = std::make_unique<Scene>(images, trace, net);
    scene->LoadLevel(window, images, level);
}

void GameFlow::Run(sf::RenderWindow& window, const ImageSet& images, std::ostream& trace,
                   std::unique_ptr<Scene>& scene, const Frame& frame, const NetSettings& net) {
    const auto runFrame = [&] { frame(*scene); };
    StartScene(window, images, trace, net, scene, LevelStart);
    RunFrameLoop(window, runFrame, [&] { return scene->ExitTile() != 0; });

    // Even when the window closed in the frame that stepped onto a door, the door decides.
    switch (scene->ExitTile()) {
        case TileDoorNetwork:
            StartScene(window, images, trace, net, scene, LevelHome);
            scene->EnableConsole(images);
            break;
        case TileDoorSolo:
            StartScene(window, images, trace, net, scene, LevelHome);
            break;
        default:
            window.close();
            return;
    }
    RunFrameLoop(window, runFrame);
}

}  // namespace ostrelvale
