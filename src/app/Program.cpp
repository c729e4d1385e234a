#include "app/Program.h"

#include "app/FrameLoop.h"
#include "app/WindowIcon.h"

namespace {

constexpr char Title[] = "Ostrelvale";
constexpr char SongPath[] = "./ressources/song.ogg";
constexpr unsigned FrameLimit = 30;

}  // namespace

Program::Program()
    : window_(sf::VideoMode(640, 480, 32), Title, sf::Style::Resize | sf::Style::Close,
              sf::ContextSettings(24, 8, 0)) {
    window_.setIcon(WindowIcon::Size, WindowIcon::Size, WindowIcon::Pixels());
    window_.setFramerateLimit(FrameLimit);
    // Held keys act through the key state the scene keeps, not through repeated presses.
    window_.setKeyRepeatEnabled(false);
    images_.Load();
    // Played once, never looped: when the song ends the game goes on in silence.
    music_.openFromFile(SongPath);
    music_.play();
}

void Program::Run() {
    RunGameFlow();
}

void Program::StartScene(LevelId level) {
    scene_.reset();
    scene_ = std::make_unique<Scene>(images_);
    scene_->LoadLevel(window_, images_, level);
}

void Program::RunGameFlow() {
    StartScene(LevelStart);
    RunFrameLoop(
        window_, [this] { scene_->Update(window_); }, [this] { return scene_->ExitTile() != 0; });

    // Even when the window closed in the frame that stepped onto a door, the door decides.
    switch (scene_->ExitTile()) {
        case TileDoorNetwork:
            StartScene(LevelHome);
            scene_->EnableConsole(images_);
            break;
        case TileDoorSolo:
            StartScene(LevelHome);
            break;
        default:
            window_.close();
            return;
    }
    RunFrameLoop(window_, [this] { scene_->Update(window_); });
}
