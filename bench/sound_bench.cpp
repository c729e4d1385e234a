// What a frame of the real game costs the CPU on a machine with no sound device, next to the
// same game playing its song into OpenAL Soft's null driver. The game runs as a child process
// with OpenAL Soft set to a driver it does not have, or to the null one; its CPU time, all its
// threads together, is read from /proc over a few seconds after start-up, and its frames are
// counted at the game's limit of 30 a second. Run from the build directory, under a display.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchTable.h"
#include "app/ScreenSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Warmup = std::chrono::seconds(2);
constexpr auto Measured = std::chrono::seconds(6);
constexpr int Rounds = 3;

// The CPU time of every thread of the process so far, in nanoseconds.
double CpuNanos(pid_t pid) {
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

// Runs the game with OpenAL Soft's configuration file; the microseconds of CPU per frame.
double MeasureGame(const std::string& config) {
    const pid_t child = fork();
    if (child < 0) return -1.0;
    if (child == 0) {
        setenv("ALSOFT_CONF", config.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(OSTRELVALE_GAME, "ostrelvale", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(Warmup);
    const double before = CpuNanos(child);
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(Measured);
    const double after = CpuNanos(child);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (before < 0.0 || after < before) return -1.0;
    return (after - before) / 1e3 / (seconds * ostrelvale::FrameLimit);
}

std::string WriteConfig(const std::string& folder, const char* name, const char* text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/sound_bench.XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) return 1;
    const std::string none =
        WriteConfig(folder, "none.conf", "[general]\ndrivers = no-such-driver\n");
    const std::string null = WriteConfig(folder, "null.conf", "[general]\ndrivers = null\n");

    std::vector<double> silent, playing;
    for (int round = 0; round < Rounds; ++round) {
        // Alternating which goes first spreads any drift of the machine over both.
        for (int turn = 0; turn < 2; ++turn) {
            const bool isSilent = (turn == 0) == (round % 2 == 0);
            const double micros = MeasureGame(isSilent ? none : null);
            if (micros <= 0.0) {
                std::fprintf(stderr,
                             "sound_bench: the game did not run; run from the build "
                             "directory under a display\n");
                return 1;
            }
            (isSilent ? silent : playing).push_back(micros);
        }
    }
    std::remove(none.c_str());
    std::remove(null.c_str());
    rmdir(folder);

    std::printf("sound_bench: %d rounds of %lld s after %lld s of start-up, medians\n\n", Rounds,
                static_cast<long long>(Measured.count()), static_cast<long long>(Warmup.count()));
    PrintTableHeader("no device", "null driver");
    PrintTableRow("CPU per frame (us)", Median(silent), Median(playing), Goal::AtMost, 1.05);
    return 0;
}
