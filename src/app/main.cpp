#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "app/DisplayProbe.h"
#include "app/EndSignals.h"
#include "app/ErrorOutput.h"
#include "app/Options.h"
#include "app/PairedCopy.h"
#include "app/Program.h"
#include "app/StandardStreams.h"
#include "common/ProgramLine.h"

namespace {

using ostrelvale::Options;

// Plays the game as the options say, once they ask for play; the exit status.
int Play(const Options& options, const ostrelvale::ErrorOutput& errors) {
    // Standard output may be a pipe whose reader has gone (ostrelvale | true): a trace line
    // written there then fails and is dropped, instead of a signal ending the game.
    ostrelvale::StandardStreams::SurviveClosedReaders();
    auto probe = std::make_unique<ostrelvale::DisplayProbe>();
    if (!probe->Reachable()) {
        ostrelvale::ProgramLine::Write(
            std::cerr,
            "the game needs a graphical display: DISPLAY is not set or cannot be opened.");
        return 1;
    }
    ostrelvale::NetSettings net = options.Net();
    std::unique_ptr<ostrelvale::Listener> listener;
    if (options.Pair()) {
        const std::string unfit =
            ostrelvale::PairedCopy::Unfit(probe->ScreenSize(), options.Screen().scale);
        if (!unfit.empty()) {
            ostrelvale::ProgramLine::Write(std::cerr, unfit);
            return 2;
        }
        listener =
            ostrelvale::PairedCopy::Start(net, options.Screen(), std::cerr, errors.Original());
    }
    // A copy that may open the router's port removes it however it is asked to end.
    if (net.internet) ostrelvale::EndSignals::Catch();
    ostrelvale::Program program(net, options.Input(), options.Screen(), std::move(listener));
    probe.reset();  // the window has its own connection now
    program.Run();
    return 0;
}

// The whole run but its end: every line on standard error goes through the writer, which is
// gone, its lines written, when this returns.
int Run(int argc, const char* const argv[]) {
    const ostrelvale::ErrorOutput errors;
    // The command line is read before the display is looked for: help, the version and a
    // wrong argument need no display.
    const Options options = Options::Parse(argc, argv);
    switch (options.What()) {
        case Options::Action::ShowHelp:
            std::cout << Options::Usage();
            return 0;
        case Options::Action::ShowVersion:
            std::cout << Options::VersionLine() << std::endl;
            return 0;
        case Options::Action::Refuse:
            std::cerr << options.Complaint() << std::endl;
            return 2;
        case Options::Action::Play:
            break;
    }
    return Play(options, errors);
}

}  // namespace

int main(int argc, char* argv[]) {
    ostrelvale::StandardStreams::Open();
    const ostrelvale::CommandLine arguments(argc, argv);
    const int status = Run(arguments.Count(), arguments.Values());
    // Only now, with every line written: a caught signal ends the game as it would have.
    ostrelvale::EndSignals::DieOfCaught();
    return status;
}
