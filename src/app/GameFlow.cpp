/*
 * Moves the game from level to level: NextPhase picks the level, StartScene replaces the Scene,
 * and PhaseGoesOn tells the caller when to ask for the next phase. NextPhase must come first,
 * since PhaseGoesOn reads the level and Scene it sets.
 */
#include "app/GameFlow.h"

namespace ostrelvale {

GameFlow::GameFlow(sf::RenderWindow& window, const ImageSet& images, std::ostream& trace,
                   StatusLine& status, const NetSettings& net, const InputSettings& input,
                   NetworkRun* run)
    : window_(window),
      images_(images),
      trace_(trace),
      status_(status),
      net_(net),
      input_(input),
      run_(run) {}

bool GameFlow::NextPhase() {
    if (!level_) {
        StartScene(*LevelOf(LevelStart), false);
        return true;
    }
    // The old Scene is still needed here to tell which door was reached; StartScene destroys it.
    const Door* door = level_->doorsEndPhase ? DoorOf(scene_->ExitTile()) : nullptr;
    const Level* next = door ? LevelOf(door->opens) : nullptr;
    if (!next) {
        window_.close();
        return false;
    }
    StartScene(*next, door->console);
    return true;
}

bool GameFlow::PhaseGoesOn() const {
    return window_.isOpen() && !(level_->doorsEndPhase && scene_->ExitTile() != 0);
}

void GameFlow::StartScene(const Level& level, bool console) {
    scene_.reset();  // its connection ends before the next Scene begins
    scene_ = std::make_unique<Scene>(images_, trace_, status_, net_, input_, run_);
    scene_->LoadLevel(window_, images_, level.id);
    if (console) scene_->EnableConsole(images_);
    // Only the address is kept, so the level must outlive its phase.
    level_ = &level;
}

}  // namespace ostrelvale
