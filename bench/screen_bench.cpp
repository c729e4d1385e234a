// What one frame of the game costs the CPU in a window of 1, 2 and 4 times the view's size and
// full screen, the view letterboxed in it, next to a bare loop of the window library that draws
// the same picture and one sprite through the same view, landing at the same place in a window
// of the same size. Each run is a child process of its own. Wants a screen of at least
// 2560 x 1920 (bench/run.sh starts one).

#include <unistd.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BareHomeWalk.h"
#include "BenchTable.h"
#include "ChildRun.h"
#include "GameHomeWalk.h"
#include "HomeWalk.h"
#include "app/Letterbox.h"
#include "app/Screen.h"
#include "app/ScreenSettings.h"
#include "common/ViewSize.h"

namespace {

using namespace ostrelvale;
using namespace ostrelvale::bench;

constexpr int WarmupFrames = 30;
constexpr int MeasuredFrames = 150;
constexpr int Rounds = 3;

struct ScreenCase {
    const char* name;
    const char* label;
    ScreenSettings settings;
};

const ScreenCase Screens[] = {
    {"1", "CPU per frame, scale 1 (us)", {1, false}},
    {"2", "CPU per frame, scale 2 (us)", {2, false}},
    {"4", "CPU per frame, scale 4 (us)", {4, false}},
    {"full", "CPU per frame, full screen (us)", {1, true}},
};

const ScreenCase* ScreenNamed(const std::string& name) {
    for (const ScreenCase& screen : Screens)
        if (name == screen.name) return &screen;
    return nullptr;
}

// The game's window as the game makes it, without the frame limit: the benchmark measures the
// cost, not the pacing. Every frame is the game's: the screen's look at the window's events and
// size, then the Scene's update in its letterbox.
double RunGame(const ScreenSettings& settings) {
    sf::RenderWindow window;
    NoticeQueue notices;
    Screen screen(window, settings, std::cerr, notices);
    screen.Open();
    window.setFramerateLimit(0);
    GameHomeWalk walk(window);
    ScreenEvents events(window);
    double start = 0.0;
    for (int frame = 0; frame < WarmupFrames + MeasuredFrames; ++frame) {
        if (frame == WarmupFrames) start = CpuSeconds();
        screen.Handle(events);
        walk.Frame(frame, screen.Viewport());
    }
    return (CpuSeconds() - start) * 1e6 / MeasuredFrames;
}

// The least such a frame can be: clear, the map picture and one sprite through a moving view
// in the same viewport.
double RunBare(const ScreenSettings& settings) {
    sf::RenderWindow window;
    if (settings.fullScreen)
        window.create(sf::VideoMode::getDesktopMode(), "bare", sf::Style::Fullscreen,
                      WindowContext);
    else
        window.create(sf::VideoMode(settings.scale * ViewWidth, settings.scale * ViewHeight,
                                    WindowBitsPerPixel),
                      "bare", WindowStyle, WindowContext);
    BareHomeWalk walk;
    if (!walk.Load().empty()) return 0.0;
    walk.View().setViewport(Letterbox::Viewport(window.getSize()));
    double start = 0.0;
    for (int frame = 0; frame < WarmupFrames + MeasuredFrames; ++frame) {
        if (frame == WarmupFrames) start = CpuSeconds();
        walk.Frame(window, frame);
    }
    return (CpuSeconds() - start) * 1e6 / MeasuredFrames;
}

int RunChild(const std::string& variant, const ScreenCase& screen, int reportFd) {
    // The window library's notices (no vertical sync under Xvfb) would repeat every run; they
    // are shown only when the run fails.
    std::ostringstream notices;
    std::streambuf* const errors = sf::err().rdbuf(notices.rdbuf());
    const double micros = variant == "game" ? RunGame(screen.settings) : RunBare(screen.settings);
    sf::err().rdbuf(errors);
    if (micros <= 0.0) {
        std::cerr << notices.str() << "screen_bench: run from the build directory\n";
        return 1;
    }
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%.3f\n", micros);
    return write(reportFd, line, static_cast<std::size_t>(length)) == length ? 0 : 1;
}

// Runs one variant in a fresh copy of this program and reads its figure back.
bool Measure(const char* variant, const ScreenCase& screen, double& micros) {
    std::string figures;
    return FiguresFromChild("screen_bench", {variant, screen.name}, figures) &&
           std::sscanf(figures.c_str(), "%lf", &micros) == 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        const ScreenCase* screen = ScreenNamed(argv[3]);
        return screen ? RunChild(argv[2], *screen, std::atoi(argv[4])) : 2;
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    std::printf(
        "screen_bench: screen %u x %u, %d rounds of %d frames after %d warm-up frames, "
        "medians\n\n",
        desktop.width, desktop.height, Rounds, MeasuredFrames, WarmupFrames);
    PrintTableHeader("game", "bare loop");
    for (const ScreenCase& screen : Screens) {
        std::vector<double> game, bare;
        for (int round = 0; round < Rounds; ++round) {
            // Alternating which goes first spreads any drift of the machine over both.
            for (int turn = 0; turn < 2; ++turn) {
                const bool isGame = (turn == 0) == (round % 2 == 0);
                double micros = 0.0;
                if (!Measure(isGame ? "game" : "bare", screen, micros)) {
                    std::fprintf(stderr, "screen_bench: a %s run at screen %s failed\n",
                                 isGame ? "game" : "bare loop", screen.name);
                    return 1;
                }
                (isGame ? game : bare).push_back(micros);
            }
        }
        PrintTableRow(screen.label, Median(game), Median(bare), Goal::AtMost, 1.05);
    }
    return 0;
}
