#pragma once

// The benchmarks run each variant in a fresh copy of the program, so that its window, CPU time
// and peak memory are its own, and read its figures back through a pipe.

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ostrelvale::bench {

// Runs this program again as "--child ARGUMENTS... FD", FD the pipe the child writes its
// figures to, and stores them in FIGURES; false when the child could not run or failed.
inline bool FiguresFromChild(const char* name, std::vector<std::string> arguments,
                             std::string& figures) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    arguments.insert(arguments.begin(), "--child");
    arguments.push_back(std::to_string(ends[1]));
    // Made before the fork: the child only closes, execs or exits.
    std::vector<char*> argv{const_cast<char*>(name)};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        close(ends[0]);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(ends[1]);
    figures.clear();
    char buffer[256];
    ssize_t count;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0)
        figures.append(buffer, static_cast<std::size_t>(count));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !figures.empty();
}

}  // namespace ostrelvale::bench
