// What the status line costs. First, one frame of the game's Scene on the home map, with the
// line shown against the same frame without it, alternating in one run. Then the real game,
// waiting for a client after S (its window redrawn a few times a second) against the same game
// idle on its start screen (30 frames a second), as CPU per second of every thread. Run from the
// build directory under a display that has xdotool's XTest (bench/run.sh does both).

#include <unistd.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchTable.h"
#include "GameProcess.h"
#include "HomeWalk.h"
#include "common/MoveState.h"
#include "common/ViewSize.h"
#include "resources/ResourceStore.h"
#include "scene/ImageSet.h"
#include "scene/Scene.h"
#include "scene/StatusLine.h"

namespace {

using namespace ostrelvale;
using namespace ostrelvale::bench;
using Clock = std::chrono::steady_clock;

constexpr int Rounds = 5;
constexpr int BlockFrames = 90;  // well within the few seconds a piece of news shows
constexpr int BlocksPerRound = 4;

double CpuNanosOfThisProcess() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Microseconds of CPU per frame of the walk, with the status line shown or not; 0 when the
// line did not show as asked.
double FrameCost(sf::RenderWindow& window, Scene& scene, StatusLine& status, WalkEvents& events,
                 int& frame, bool shown) {
    double nanos = 0.0;
    for (int block = 0; block < BlocksPerRound; ++block) {
        if (shown) status.Say(Notice::NoSound);
        const double before = CpuNanosOfThisProcess();
        for (int i = 0; i < BlockFrames; ++i, ++frame) {
            if (TurnsAt(frame)) events.Turn(Direction(frame));
            scene.Update(window, events);
            window.display();
        }
        nanos += CpuNanosOfThisProcess() - before;
        if (status.Line().empty() == shown) return 0.0;
        // Lets the news run out before a block without it.
        if (shown) status.Update(Clock::now() + StatusLine::NoteTime * 2);
    }
    return nanos / 1e3 / (BlocksPerRound * BlockFrames);
}

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Runs the game on a port of its own, pressing S when asked; its milliseconds of CPU per
// second over a few seconds, or a negative number when it did not run.
double GameCpuPerSecond(bool serving, int port) {
    const pid_t child = StartGame({"--port", std::to_string(port)});
    if (child < 0) return -1.0;
    const std::string window = "$(timeout 20 xdotool search --sync --pid " + std::to_string(child) +
                               " --name '^Ostrelvale$' | head -n 1)";
    bool ran = Run("w=" + window + " && [ -n \"$w\" ] && xdotool windowfocus \"$w\"");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (ran && serving) ran = Run("xdotool keydown s && sleep 0.15 && xdotool keyup s");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double nanos = CpuNanosPerSecondThenEnd(child, std::chrono::seconds(5));
    return ran && nanos >= 0.0 ? nanos / 1e6 : -1.0;
}

}  // namespace

int main() {
    std::vector<double> withLine, without;
    {
        sf::RenderWindow window(sf::VideoMode(ViewWidth, ViewHeight, 32),
                                "Ostrelvale status bench");
        ImageSet images;
        NoticeQueue notices;
        ResourceStore resources(ResourceFolder::OfThisRun(), notices);
        images.Load(resources);
        std::ostringstream trace;
        StatusLine status;
        status.UseFont(images.Font());
        CurrentMoveState = 0;
        Scene scene(images, trace, status);
        scene.LoadLevel(window, images, Home.id);
        WalkEvents events(window);
        int frame = 0;
        FrameCost(window, scene, status, events, frame, false);  // warm-up
        for (int round = 0; round < Rounds; ++round)
            for (int turn = 0; turn < 2; ++turn) {
                const bool shown = (turn == 0) == (round % 2 == 0);
                const double micros = FrameCost(window, scene, status, events, frame, shown);
                if (micros <= 0.0) {
                    std::fprintf(stderr, "status_bench: the line did not show as asked\n");
                    return 1;
                }
                (shown ? withLine : without).push_back(micros);
            }
    }

    const int port = 20000 + static_cast<int>(getpid() % 20000);
    std::vector<double> waiting, idle;
    for (int round = 0; round < 3; ++round)
        for (int turn = 0; turn < 2; ++turn) {
            const bool serving = (turn == 0) == (round % 2 == 0);
            const double millis = GameCpuPerSecond(serving, port);
            if (millis <= 0.0) {
                std::fprintf(stderr,
                             "status_bench: the game did not run; run from the build directory "
                             "under a display, with xdotool\n");
                return 1;
            }
            (serving ? waiting : idle).push_back(millis);
        }

    std::printf("status_bench: medians of %d rounds of %d frames, then of 3 rounds of 5 s\n\n",
                Rounds, BlocksPerRound * BlockFrames);
    PrintTableHeader("with line", "without");
    PrintTableRow("CPU per frame (us)", Median(withLine), Median(without), Goal::AtMost, 1.05);
    std::printf("\n");
    PrintTableHeader("waiting", "idle");
    PrintTableRow("CPU per second (ms)", Median(waiting), Median(idle), Goal::AtMost, 1.0);
    return 0;
}
