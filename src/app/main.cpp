#include <csignal>
#include <iostream>
#include <memory>

#include "app/DisplayProbe.h"
#include "app/ErrorOutput.h"
#include "app/Options.h"
#include "app/PairedCopy.h"
#include "app/Program.h"
#include "app/StandardStreams.h"
#include "common/ProgramLine.h"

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
    if (options.Pair())
        net.port =
            ostrelvale::PairedCopy::Start(net.port, options.Screen(), std::cerr, errors.Original());
    ostrelvale::Program program(net, options.Input(), options.Screen());
    probe.reset();  // the window has its own connection now
    program.Run();
    return 0;
}
