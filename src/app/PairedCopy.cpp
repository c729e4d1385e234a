#include "app/PairedCopy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "app/OptionTable.h"
#include "common/BuildSettings.h"
#include "common/GameKeys.h"
#include "common/ProgramLine.h"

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

unsigned short PairedCopy::Start(unsigned short fallbackPort, const ScreenSettings& screen,
                                 std::ostream& errors, int errorOutput) {
    const unsigned short free = FreeLoopbackPort();
    const unsigned short port = free != 0 ? free : fallbackPort;
    std::vector<std::string> arguments = Arguments(port, screen);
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
    pid_t child = 0;
    const int failure =
        posix_spawn(&child, "/proc/self/exe", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0)
        ProgramLine::Write(errors,
                           std::string("cannot start the second copy: ") + std::strerror(failure));
    return port;
}

unsigned short PairedCopy::FreeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    unsigned short port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0) ::close(probe);
    return port;
}

}  // namespace ostrelvale
