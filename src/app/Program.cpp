#include "app/Program.h"

#include <iostream>

#include "app/Song.h"
#include "app/SoundOutput.h"
#include "common/BuildSettings.h"
#include "common/ResourceGuard.h"

namespace ostrelvale {

Program::Program(const NetSettings& net, const InputSettings& input, const ScreenSettings& screen)
    : screen_(window_, screen), flow_(window_, images_, folder_, trace_, net, input) {
    screen_.Open();
    if (input.firstKey) events_.PressFirst(*input.firstKey);
    images_.Load(folder_);
    const std::string silence = SoundOutput::Problem();
    if (silence.empty()) {
        music_.emplace();
        // Played once, never looped: when the song ends the game goes on in silence.
        if (OpenSong(*music_, songFile_, folder_)) music_->play();
    } else {
        std::cerr << BuildSettings::ProgramName << ": " << silence << "; "
                  << ResourceGuard::WithoutMusic << std::endl;
    }
}

void Program::Run() {
    flow_.Run([this](Scene& scene) {
        if (events_.TakeSwitch()) screen_.Switch(events_);
        screen_.Fit();
        scene.Update(window_, events_);
        trace_.flush();  // lines that waited go out as soon as the output takes them
    });
}

}  // namespace ostrelvale
