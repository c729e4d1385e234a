/*
 * Sets up a two-player game on one machine by opening a loopback listener and launching this
 * program again as the joining player. The port found while listening goes into the network
 * settings, and from there into the child's command line, so listening comes before launching. A
 * separate check compares the room two windows need with the screen's size.
 */
#include "app/PairedCopy.h"

#include "app/ChildProcess.h"
#include "app/OptionTable.h"
#include "common/BuildSettings.h"
#include "common/GameKeys.h"
#include "common/ProgramLine.h"
#include "common/ViewSize.h"
#include "net/Listener.h"

namespace ostrelvale {

// Each value follows its option as a separate argument, which Options::Parse accepts because none
// of these words starts with '-'.
std::vector<std::string> PairedCopy::Arguments(unsigned short port, const ScreenSettings& screen) {
    using Id = OptionTable::Id;
    // No discovery: the first copy is on this machine, and a game elsewhere on the network
    // could answer before it serves.
    std::vector<std::string> arguments = {BuildSettings::ProgramName,
                                          OptionTable::Name(Id::Keys),
                                          std::string(GameKeys::WalkSets[1].name),
                                          OptionTable::Name(Id::Join),
                                          OptionTable::Name(Id::Connect),
                                          "127.0.0.1",
                                          OptionTable::Name(Id::Port),
                                          std::to_string(port),
                                          OptionTable::Name(Id::Side),
                                          "right",
                                          OptionTable::Name(Id::Scale),
                                          std::to_string(screen.scale)};
    if (screen.fullScreen) arguments.push_back(OptionTable::Name(Id::FullScreen));
    return arguments;
}

std::string PairedCopy::Unfit(sf::Vector2u screen, unsigned scale) {
    // A width of 0 stands for an unknown size and passes. At scale 3 the screen must be at least 6
    // view widths across and 3 view heights down; an exact fit is enough.
    if (screen.x == 0 || (2 * scale * ViewWidth <= screen.x && scale * ViewHeight <= screen.y))
        return {};
    using Id = OptionTable::Id;
    return "option " + OptionTable::Name(Id::Pair) + ": two windows at " +
           OptionTable::Name(Id::Scale) + " " + std::to_string(scale) +
           " do not fit side by side on the " + std::to_string(screen.x) + " x " +
           std::to_string(screen.y) + " screen";
}

std::unique_ptr<Listener> PairedCopy::Start(NetSettings& net, const ScreenSettings& screen,
                                            std::ostream& errors, int errorOutput) {
    net.listenAddress = sf::IpAddress::LocalHost;
    auto listener = std::make_unique<Listener>();
    // Port 0 lets the system pick a free port, read back here for both copies. On failure net.port
    // keeps its earlier value, which the second copy is still told, and the caller gets null.
    if (listener->Listen(0, net.listenAddress) == sf::Socket::Done)
        net.port = listener->getLocalPort();
    else
        listener.reset();
    const std::string failure =
        ChildProcess::StartThisProgram(Arguments(net.port, screen), errorOutput);
    if (!failure.empty()) ProgramLine::Write(errors, "cannot start the second copy: " + failure);
    return listener;
}

}  // namespace ostrelvale
