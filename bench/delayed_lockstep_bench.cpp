// Lockstep over a slow link: the frame rate of two connected copies' loops when every record
// takes a one-way delay to reach the other side, next to the same loops alone and next to the
// rate lockstep allows. The copies are two Networks on two threads, the client one that speaks
// only the plain records (a plain copy); the link is delay_relay, a process between them that
// holds each chunk for the delay.
//
// What lockstep allows: both copies send their record for frame k at the start of that frame
// and wait for the other's record for frame k. With the window's frame limit (sleep what is
// left of 1/30 s since the last display) and w the work of a frame, the copy whose frame k
// starts at a, the other's at b, displays at max(a + 1/30 s, b + w + d). Two copies that start
// within 1/30 s - w - d of each other stay so, at 30 frames a second, as long as w + d is at
// most 1/30 s; past that, the two start times swap places frame after frame and each frame
// lasts w + d on average. So: frames per second = min(30, 1 / (w + d)). The delay counts once,
// not twice, because the two records cross on the link instead of answering each other.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "DelayedLink.h"
#include "StartLine.h"
#include "Watchdog.h"
#include "app/ScreenSettings.h"
#include "common/KeyCodes.h"
#include "common/PositionMessage.h"
#include "net/Network.h"
#include "support/HeldCalls.h"

namespace {

using namespace ostrelvale;
using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;
using delayed_link::FrameLimiter;
using delayed_link::FreePorts;
using delayed_link::StartRelay;
using delayed_link::Work;

constexpr int DelaysMs[] = {0, 5, 10, 20, 30, 40, 60};
// About what one game frame costs the CPU (frame_bench), half before the exchange (input,
// movement), half after (drawing).
constexpr auto FrameWork = 2000us;
constexpr int WarmupFrames = 10;
constexpr int MeasuredFrames = 90;
constexpr unsigned WatchdogSeconds = 180;

// The frames of one copy: work, the exchange, work, the display. Returns the frames per second
// over the frames after the warm-up. A connected copy stops after its last frame, which frees
// the other should it still wait for a record that will not come.
double RunFrames(Network* network) {
    FrameLimiter limiter;
    Clock::time_point start;
    for (int frame = 0; frame < WarmupFrames + MeasuredFrames; ++frame) {
        if (frame == WarmupFrames) start = Clock::now();
        Work(FrameWork / 2);
        const std::string record =
            PositionMessage::Format(655.f, 418.f + static_cast<float>(frame % 2), 14);
        if (network) PositionMessage::Parse(held::Exchange(*network, record));
        Work(FrameWork / 2);
        limiter.Display();
    }
    const double rate =
        MeasuredFrames / std::chrono::duration<double>(Clock::now() - start).count();
    if (network) held::Press(*network, KeyA);
    return rate;
}

// Runs the two loops at once; the first gets the server's rate, the second the client's.
void RunBoth(Network* server, Network* client, double& serverRate, double& clientRate) {
    StartLine line;
    std::thread other([&] {
        line.Arrive();
        clientRate = RunFrames(client);
    });
    line.Arrive();
    serverRate = RunFrames(server);
    other.join();
}

// Gives a wait up after a few seconds, so that a link that never comes up ends the run.
class Deadline : public held::Player {
public:
    bool GivesUp() override { return Clock::now() >= end_; }

private:
    Clock::time_point end_ = Clock::now() + 10s;
};

// Both loops connected through the relay with the delay; false when the link did not come up.
bool RunDelayed(int delayMs, double& serverRate, double& clientRate) {
    NetSettings serverSettings, clientSettings;
    std::tie(serverSettings.port, clientSettings.port) = FreePorts();
    // Plain copies, as without --internet: each waits for every record of the other.
    Network server(serverSettings), client(clientSettings);
    Deadline serverDeadline, clientDeadline;
    // The client's first record makes it the server's partner: that exchange is part of the link.
    std::thread accepting([&] {
        held::Press(server, KeyS, &serverDeadline);
        if (server.IsConnected()) held::Exchange(server, "0:0:51", &serverDeadline);
    });
    const pid_t relay = StartRelay(clientSettings.port, serverSettings.port, delayMs);
    if (relay > 0) held::Press(client, KeyC, &clientDeadline);
    if (client.IsConnected()) held::Exchange(client, "0:0:11", &clientDeadline);
    accepting.join();
    const bool connected = relay > 0 && server.IsConnected() && client.IsConnected();
    if (connected) RunBoth(&server, &client, serverRate, clientRate);
    held::Press(server, KeyA);
    held::Press(client, KeyA);
    if (relay > 0) waitpid(relay, nullptr, 0);
    return connected;
}

}  // namespace

int main() {
    StartWatchdog(WatchdogSeconds);

    double soloServer = 0.0, soloClient = 0.0;
    RunBoth(nullptr, nullptr, soloServer, soloClient);
    const double workMs = std::chrono::duration<double, std::milli>(FrameWork).count();
    std::printf(
        "delayed_lockstep_bench: two copies' loops at %u frames/s with %.1f ms of work a frame, "
        "one record each way per frame through a relay that holds every chunk for the one-way "
        "delay; %d frames per delay after %d warm-up frames\n",
        FrameLimit, workMs, MeasuredFrames, WarmupFrames);
    std::printf("solo: server %.2f frames/s, client %.2f frames/s\n\n", soloServer, soloClient);
    std::printf("%9s %10s %10s %10s %14s %12s %12s %17s\n", "delay", "expected", "server", "client",
                "expected/solo", "server/solo", "client/solo", "slower/expected");
    int status = 0;
    for (const int delayMs : DelaysMs) {
        double serverRate = 0.0, clientRate = 0.0;
        if (!RunDelayed(delayMs, serverRate, clientRate)) {
            std::fprintf(stderr, "delayed_lockstep_bench: no link with a %d ms delay\n", delayMs);
            status = 1;
            continue;
        }
        const double expected =
            std::min(static_cast<double>(FrameLimit), 1000.0 / (workMs + delayMs));
        std::printf("%6d ms %10.2f %10.2f %10.2f %14.3f %12.3f %12.3f %17.3f\n", delayMs, expected,
                    serverRate, clientRate, expected / FrameLimit, serverRate / soloServer,
                    clientRate / soloClient, std::min(serverRate, clientRate) / expected);
    }
    return status;
}
