#include "app/GameFlow.h"

#include "app/FrameLoop.h"

namespace ostrelvale {

GameFlow::GameFlow(sf::RenderWindow& window, const ImageSet& images, ResourceStore& resources,
                   std::ostream& trace, const NetSettings& net, const InputSettings& input)
    : window_(window),
      images_(images),
      resources_(resources),
      trace_(trace),
      net_(net),
      input_(input) {}

void GameFlow::StartScene(LevelId level) {
    scene_.reset();  // its connection ends before the next Scene begins
    scene_ = std::make_unique<Scene>(images_, trace_, net_, input_);
    scene_->LoadLevel(window_, images_, level);
}

void GameFlow::Run(const Frame& frame) {
    const auto runFrame = [&] { frame(*scene_); };
    StartScene(LevelStart);
    RunFrameLoop(window_, runFrame, [&] { return scene_->ExitTile() != 0; });

    // Even when the window closed in the frame that stepped onto a door, the door decides.
    const Door* door = DoorOf(scene_->ExitTile());
    if (!door) {
        window_.close();
        return;
    }
    StartScene(door->opens);
    if (door->console) scene_->EnableConsole(images_, resources_);
    RunFrameLoop(window_, runFrame);
}

}  // namespace ostrelvale
