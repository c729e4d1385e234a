#include "app/Program.h"

#include <iostream>
#include <string>

#include "app/EndSignals.h"
#include "app/SongPlayer.h"
#include "app/SoundOutput.h"
#include "common/Phrasebook.h"
#include "common/ProgramLine.h"
#include "scene/HeldFrame.h"

namespace ostrelvale {

namespace {

// The game's window around a held frame: F11 and a new size act at once, the frame shown as it
// stands is displayed, and a caught end signal ends the game from the wait.
class HeldWindow : public HeldFrame::Window {
public:
    HeldWindow(sf::RenderWindow& window, Screen& screen, ScreenEvents& events, Reporter& reporter)
        : window_(window), screen_(screen), events_(events), reporter_(reporter) {}
    void Handle() override {
        screen_.Handle(events_);
        reporter_.Report();
    }
    sf::FloatRect Viewport() const override { return screen_.Viewport(); }
    void Display() override { window_.display(); }
    bool Ends() const override { return EndSignals::Caught(); }

private:
    sf::RenderWindow& window_;
    Screen& screen_;
    ScreenEvents& events_;
    Reporter& reporter_;
};

}  // namespace

Program::Program(const NetSettings& net, const InputSettings& input, const ScreenSettings& screen,
                 std::unique_ptr<Listener> listener)
    : screen_(window_, screen, std::cerr, notices_),
      router_(net.port),
      run_{&router_, &notices_, std::move(listener)},
      flow_(window_, images_, trace_, status_, net, input, &run_) {
    screen_.Open();
    reporter_.Report();  // said before anything later is, as it happened
    if (input.firstKey) events_.PressFirst(*input.firstKey);
    images_.Load(resources_);
    status_.UseFont(images_.Font());
    const std::string silence = SoundOutput::Problem();
    if (silence.empty()) {
        music_.emplace();
        // Played once, never looped: when the song ends the game goes on in silence.
        if (music_->Open(resources_)) music_->Play();
    } else {
        Facts facts;
        facts.reason = silence;
        notices_.Put(Notice::NoSound, facts);
    }
    reporter_.Report();
}

void Program::Run() {
    HeldWindow held(window_, screen_, events_, reporter_);
    while (!EndSignals::Caught() && flow_.NextPhase()) {
        Scene& scene = *flow_.CurrentScene();
        while (!EndSignals::Caught() && flow_.PhaseGoesOn()) {
            screen_.Handle(events_);  // F11 and a new window size, before the Scene reads keys
            reporter_.Report();
            scene.Update(window_, events_, screen_.Viewport());
            HeldFrame::Run(scene, window_, events_, held);
            window_.display();  // waits as the frame limit requires
            // Lines that waited go out as soon as the output takes them.
            trace_.flush();
            std::cerr.flush();
        }
    }
}

}  // namespace ostrelvale
