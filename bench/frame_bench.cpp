// What one frame of the game costs the CPU, and how much memory the game holds, next to a bare
// loop of the window library that draws the same picture and one sprite through a moving view.
// Each variant runs in a child process of its own, so that the peak resident size is its own.

#include <sys/resource.h>
#include <unistd.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>
#include <algorithm>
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
#include "app/ScreenSettings.h"
#include "map/Levels.h"
#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"

namespace {

using namespace ostrelvale;
using namespace ostrelvale::bench;

constexpr int WarmupFrames = 120;
constexpr int MeasuredFrames = 600;
constexpr int Rounds = 5;

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The game's own window, without the frame limit: the benchmark measures the cost, not pacing.
void OpenWindow(sf::RenderWindow& window) {
    window.create(sf::VideoMode(ViewWidth, ViewHeight, WindowBitsPerPixel),
                  "Ostrelvale frame bench", WindowStyle, WindowContext);
    window.setKeyRepeatEnabled(false);
}

struct Result {
    double cpuMicrosPerFrame = 0.0;
    long peakRssKb = 0;
    float minX = 1e9f, maxX = -1e9f;              // the walker's place over the measured frames
    float minCameraX = 1e9f, maxCameraX = -1e9f;  // and the view's centre
    void Track(float x, float cameraX) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minCameraX = std::min(minCameraX, cameraX);
        maxCameraX = std::max(maxCameraX, cameraX);
    }
};

bool NotLoaded(const std::string& path) {
    std::fprintf(stderr, "frame_bench: %s did not load; run from the build directory\n",
                 path.c_str());
    return false;
}

bool Loaded(const sf::Texture& texture, const std::string& path) {
    return texture.getSize().x > 0 || NotLoaded(path);
}

// The real frame: a Scene on the home map, its Update with drawing, then the display.
bool RunGame(Result& result) {
    sf::RenderWindow window;
    OpenWindow(window);
    GameHomeWalk walk(window);
    const ResourceFolder folder = ResourceFolder::OfThisRun();
    if (!Loaded(walk.Images()[Home.picture], folder.PathOf(FileOf(Home.picture))) ||
        !Loaded(walk.Images()[Picture::HeroSheet], folder.PathOf(FileOf(Picture::HeroSheet))))
        return false;
    double start = 0.0;
    for (int frame = 0; frame < WarmupFrames + MeasuredFrames; ++frame) {
        if (frame == WarmupFrames) start = CpuSeconds();
        walk.Frame(frame);
        if (frame >= WarmupFrames)
            result.Track(walk.GetScene().Hero().GetPlace().x,
                         walk.GetScene().Map().Camera().getCenter().x);
    }
    result.cpuMicrosPerFrame = (CpuSeconds() - start) * 1e6 / MeasuredFrames;
    result.peakRssKb = PeakRssKb();
    return true;
}

// The least such a frame can be: clear, the map picture and one sprite through a moving view.
bool RunBare(Result& result) {
    sf::RenderWindow window;
    OpenWindow(window);
    BareHomeWalk walk;
    if (const std::string missing = walk.Load(); !missing.empty()) return NotLoaded(missing);
    double start = 0.0;
    for (int frame = 0; frame < WarmupFrames + MeasuredFrames; ++frame) {
        if (frame == WarmupFrames) start = CpuSeconds();
        walk.Frame(window, frame);
        if (frame >= WarmupFrames) result.Track(walk.X(), walk.View().getCenter().x);
    }
    result.cpuMicrosPerFrame = (CpuSeconds() - start) * 1e6 / MeasuredFrames;
    result.peakRssKb = PeakRssKb();
    return true;
}

int RunChild(const std::string& variant, int reportFd) {
    // The window library's notices (no vertical sync under Xvfb) would repeat every round; they
    // are shown only when the run fails.
    std::ostringstream notices;
    std::streambuf* const errors = sf::err().rdbuf(notices.rdbuf());
    Result result;
    const bool ok = variant == "game" ? RunGame(result) : RunBare(result);
    sf::err().rdbuf(errors);
    if (!ok) {
        std::cerr << notices.str();
        return 1;
    }
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%.3f %ld %.1f %.1f %.1f %.1f\n",
                                     result.cpuMicrosPerFrame, result.peakRssKb, result.minX,
                                     result.maxX, result.minCameraX, result.maxCameraX);
    return write(reportFd, line, static_cast<std::size_t>(length)) == length ? 0 : 1;
}

// Runs one variant in a fresh copy of this program and reads its figures back.
bool Measure(const char* variant, Result& result) {
    std::string figures;
    return FiguresFromChild("frame_bench", {variant}, figures) &&
           std::sscanf(figures.c_str(), "%lf %ld %f %f %f %f", &result.cpuMicrosPerFrame,
                       &result.peakRssKb, &result.minX, &result.maxX, &result.minCameraX,
                       &result.maxCameraX) == 6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argv[2], std::atoi(argv[3]));

    std::vector<double> gameCpu, bareCpu, gameRss, bareRss;
    Result game, bare;
    for (int round = 0; round < Rounds; ++round) {
        // Alternating which goes first spreads any drift of the machine over both.
        const bool gameFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isGame = (turn == 0) == gameFirst;
            Result& result = isGame ? game : bare;
            if (!Measure(isGame ? "game" : "bare", result)) {
                std::fprintf(stderr, "frame_bench: the %s run failed\n",
                             isGame ? "game" : "bare loop");
                return 1;
            }
            (isGame ? gameCpu : bareCpu).push_back(result.cpuMicrosPerFrame);
            (isGame ? gameRss : bareRss).push_back(static_cast<double>(result.peakRssKb));
        }
    }

    std::printf("frame_bench: %d rounds of %d frames after %d warm-up frames, medians\n", Rounds,
                MeasuredFrames, WarmupFrames);
    std::printf(
        "game: hero x %.0f..%.0f, camera x %.0f..%.0f; bare loop: sprite x %.0f..%.0f, "
        "camera x %.0f..%.0f\n\n",
        game.minX, game.maxX, game.minCameraX, game.maxCameraX, bare.minX, bare.maxX,
        bare.minCameraX, bare.maxCameraX);
    PrintTableHeader("game", "bare loop");
    PrintTableRow("CPU time per frame (us)", Median(gameCpu), Median(bareCpu), Goal::AtMost, 1.10);
    PrintTableRow("peak resident memory (KiB)", Median(gameRss), Median(bareRss), Goal::AtMost,
                  1.25);
    return 0;
}
