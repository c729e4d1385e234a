#include "app/Program.h"

#include <iostream>

#include "app/Song.h"
#include "app/SoundOutput.h"
#include "app/Version.h"
#include "app/WindowIcon.h"
#include "common/ResourceFiles.h"
#include "common/ResourceFolder.h"
#include "common/ViewSize.h"

namespace ostrelvale {

namespace {

constexpr unsigned FrameLimit = 30;

}  // namespace

Program::Program(const NetSettings& net, const InputSettings& input)
    : window_(sf::VideoMode(ViewWidth, ViewHeight, 32), ProgramName,
              sf::Style::Resize | sf::Style::Close, sf::ContextSettings(24, 8, 0)),
      flow_(window_, images_, std::cout, net, input) {
    window_.setIcon(WindowIcon::Size, WindowIcon::Size, WindowIcon::Pixels());
    window_.setFramerateLimit(FrameLimit);
    // Held keys act through the key state the scene keeps, not through repeated presses.
    window_.setKeyRepeatEnabled(false);
    images_.Load();
    const std::string silence = SoundOutput::Problem();
    if (silence.empty()) {
        music_.emplace();
        // Played once, never looped: when the song ends the game goes on in silence.
        if (OpenSong(*music_, ResourceFolder::OfThisRun())) music_->play();
    } else {
        std::cerr << ProgramName << ": " << silence << "; the game plays without music"
                  << std::endl;
    }
}

void Program::Run() {
    flow_.Run([this](Scene& scene) { scene.Update(window_, events_); });
}

}  // namespace ostrelvale
