#pragma once

// The real game as a child process of a benchmark, its output thrown away, and the CPU time
// it spends: every thread together, read from /proc.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace ostrelvale::bench {

// Starts the game (OSTRELVALE_GAME) with the arguments, and with OpenAL Soft's configuration
// file when one is named; its pid, or -1.
inline pid_t StartGame(const std::vector<std::string>& arguments,
                       const std::string& soundConfig = {}) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (!soundConfig.empty()) setenv("ALSOFT_CONF", soundConfig.c_str(), 1);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>("ostrelvale")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(OSTRELVALE_GAME, argv.data());
    _exit(127);
}

// The CPU time of every thread of the process so far, in nanoseconds; negative when it is gone.
inline double CpuNanos(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0.0;
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return -1.0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double nanos = 0.0;
        if (stat >> nanos) total += nanos;
    }
    closedir(folder);
    return total;
}

// Watches the game for the span, then ends it; its nanoseconds of CPU per second over the
// span, negative when it did not run throughout.
inline double CpuNanosPerSecondThenEnd(pid_t child, std::chrono::seconds span) {
    using Clock = std::chrono::steady_clock;
    const double before = CpuNanos(child);
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(span);
    const double after = CpuNanos(child);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (before < 0.0 || after < before) return -1.0;
    return (after - before) / seconds;
}

}  // namespace ostrelvale::bench
