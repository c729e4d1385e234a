// What a frame of the real game costs the CPU on a machine with no sound device, next to the
// same game playing its song into OpenAL Soft's null driver. The game runs as a child process
// with OpenAL Soft set to a driver it does not have, or to the null one; its CPU time, all its
// threads together, is read from /proc over a few seconds after start-up, and its frames are
// counted at the game's limit of 30 a second. Run from the build directory, under a display.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchTable.h"
#include "GameProcess.h"
#include "app/ScreenSettings.h"

namespace {

using namespace ostrelvale::bench;

using Clock = std::chrono::steady_clock;

constexpr auto Warmup = std::chrono::seconds(2);
constexpr auto Measured = std::chrono::seconds(6);
constexpr int Rounds = 3;

// Runs the game with OpenAL Soft's configuration file; the microseconds of CPU per frame.
double MeasureGame(const std::string& config) {
    const pid_t child = StartGame({}, config);
    if (child < 0) return -1.0;
    std::this_thread::sleep_for(Warmup);
    const double nanos = CpuNanosPerSecondThenEnd(child, Measured);
    return nanos < 0.0 ? -1.0 : nanos / 1e3 / ostrelvale::FrameLimit;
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
