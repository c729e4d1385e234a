#include "app/PairedCopy.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "app/OptionTable.h"
#include "common/BuildSettings.h"
#include "common/GameKeys.h"
#include "common/ProgramLine.h"
#include "common/ViewSize.h"
#include "net/Listener.h"

extern char** environ;

namespace ostrelvale {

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
    if (listener->Listen(0, net.listenAddress) == sf::Socket::Done)
        net.port = listener->getLocalPort();
    else
        listener.reset();
    std::vector<std::string> arguments = Arguments(net.port, screen);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The second copy is never waited for: left to the system once it ends, and given back
    // the usual handling of its own children.
    ::signal(SIGCHLD, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errorOutput >= 0) posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
    // Started by its own path, so that the system names it as this one (`ps` shows
    // "ostrelvale", not "exe"); by the link when the binary is gone from its path.
    char path[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    const bool named = length > 0 && ::access(path, X_OK) == 0;
    pid_t child = 0;
    const int failure = posix_spawn(&child, named ? path : "/proc/self/exe", &actions, &attributes,
                                    argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0)
        ProgramLine::Write(errors,
                           std::string("cannot start the second copy: ") + std::strerror(failure));
    return listener;
}

}  // namespace ostrelvale
