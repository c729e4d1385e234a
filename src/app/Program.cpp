#include "app/Program.h"

#include <iostream>
#include <string>

#include "app/Song.h"
#include "app/SoundOutput.h"
#include "common/BuildSettings.h"
#include "common/ResourceGuard.h"

namespace ostrelvale {

Program::Program(const NetSettings& net, const InputSettings& input, const ScreenSettings& screen)
    : screen_(window_, screen, std::cerr),
      flow_(window_, images_, folder_, trace_, status_, net, input) {
    screen_.Open();
    images_.Load(folder_);
    status_.LoadFont(folder_);
    const std::string silence = SoundOutput::Problem();
    if (silence.empty()) {
        music_.emplace();
        // Played once, never looped: when the song ends the game goes on in silence.
        if (OpenSong(*music_, songFile_, folder_)) music_->play();
    } else {
        std::cerr << BuildSettings::ProgramName << ": " << silence << "; "
                  << ResourceGuard::WithoutMusic << std::endl;
        status_.Say(StatusText::NoSound);
    }
}

void Program::Run() {
    while (flow_.NextPhase()) {
        SayRefusals();
        Scene& scene = *flow_.CurrentScene();
        while (flow_.PhaseGoesOn()) {
            screen_.Handle(events_);  // F11 and a new window size, before the Scene reads keys
            scene.Update(window_, events_, screen_.Viewport());
            window_.display();  // waits as the frame limit requires
            trace_.flush();     // lines that waited go out as soon as the output takes them
        }
    }
}

void Program::SayRefusals() {
    const auto& refusals = ResourceGuard::Refusals();
    for (; refusalsSaid_ < refusals.size(); ++refusalsSaid_) {
        const ResourceGuard::Refusal& refusal = refusals[refusalsSaid_];
        // The file's name is enough on a line as wide as the window; standard error has the path.
        const std::string name = refusal.path.substr(refusal.path.find_last_of('/') + 1);
        status_.Say(StatusText::CannotLoad, {name, refusal.reason});
    }
}

}  // namespace ostrelvale
