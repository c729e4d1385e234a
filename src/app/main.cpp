#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include "app/DisplayProbe.h"
#include "app/EndSignals.h"
#include "app/ErrorOutput.h"
#include "app/OptionTable.h"
#include "app/Options.h"
#include "app/PairedCopy.h"
#include "app/Program.h"
#include "app/StandardStreams.h"
#include "common/ProgramLine.h"
#include "common/ViewSize.h"

int main(int argc, char* argv[]) {
    using ostrelvale::Options;
    ostrelvale::StandardStreams::Open();
    // Made first and gone last, so that every line on standard error goes through it.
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
    // Standard output may be a pipe whose reader has gone (ostrelvale | true): a trace line
    // written there then fails and is dropped, instead of a signal ending the game.
    std::signal(SIGPIPE, SIG_IGN);
    auto probe = std::make_unique<ostrelvale::DisplayProbe>();
    if (!probe->Reachable()) {
        ostrelvale::ProgramLine::Write(
            std::cerr,
            "the game needs a graphical display: DISPLAY is not set or cannot be opened.");
        return 1;
    }
    ostrelvale::NetSettings net = options.Net();
    if (options.Pair()) {
        // Two windows side by side, or none: one over the other would hide a player's hero.
        const sf::Vector2u screen = probe->ScreenSize();
        const unsigned scale = options.Screen().scale;
        if (screen.x > 0 && (2 * scale * ostrelvale::ViewWidth > screen.x ||
                             scale * ostrelvale::ViewHeight > screen.y)) {
            using Id = ostrelvale::OptionTable::Id;
            ostrelvale::ProgramLine::Write(
                std::cerr, "option " + ostrelvale::OptionTable::Name(Id::Pair) +
                               ": two windows at " + ostrelvale::OptionTable::Name(Id::Scale) +
                               " " + std::to_string(scale) + " do not fit side by side on the " +
                               std::to_string(screen.x) + " x " + std::to_string(screen.y) +
                               " screen");
            return 2;
        }
        ostrelvale::PairedCopy::Start(net, options.Screen(), std::cerr, errors.Original());
    }
    // A copy that may open the router's port removes it however it is asked to end.
    if (net.internet) ostrelvale::EndSignals::Catch();
    {
        ostrelvale::Program program(net, options.Input(), options.Screen());
        probe.reset();  // the window has its own connection now
        program.Run();
    }
    ostrelvale::EndSignals::DieOfCaught();
    return 0;
}
