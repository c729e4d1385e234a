#include "app/Program.h"

#include "app/GameFlow.h"
#include "app/ResourceFolder.h"
#include "app/WindowIcon.h"

namespace {

constexpr char Title[] = "Ostrelvale";
constexpr char SongName[] = "song.ogg";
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
    const ResourceFolder& folder = ResourceFolder::OfThisRun();
    if (!music_.openFromFile(folder.PathOf(SongName))) folder.ReportMissing(SongName);
    music_.play();
}

void Program::Run() {
    GameFlow::Run(window_, images_, scene_, [this](Scene& scene) { scene.Update(window_); });
}
