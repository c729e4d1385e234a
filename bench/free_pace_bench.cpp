// Two copies of ours over a slow link, each at its own pace: the frame rate of each copy's loop
// against the same loops alone, and how far its companion trails the partner's own place.
// The copies are two Networks on two threads, each walking a step a frame, its record saying
// where; the link is delay_relay, a process between them that holds every chunk for the
// one-way delay, give or take the jitter. Each copy plays the partner's records out as the
// Scene does (Playout); the lag is the partner's frame now less the frame of the place where the
// companion is drawn, in frames, sampled every frame once both copies play at their own pace.

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "DelayedLink.h"
#include "StartLine.h"
#include "Watchdog.h"
#include "common/KeyCodes.h"
#include "common/MoveState.h"
#include "common/PositionMessage.h"
#include "net/Network.h"
#include "scene/Playout.h"
#include "support/HeldCalls.h"

namespace {

using namespace ostrelvale;
using namespace std::chrono_literals;
using delayed_link::Clock;
using delayed_link::FrameLimiter;
using delayed_link::Work;

struct Delay {
    int delayMs;
    int jitterMs;
};
constexpr Delay Links[] = {{0, 0}, {20, 0}, {40, 0}, {80, 0}, {150, 0}, {150, 30}};
// About what one game frame costs the CPU (frame_bench), half before the exchange, half after.
constexpr auto FrameWork = 2000us;
// Long enough for the two copies to have agreed at every delay.
constexpr int WarmupFrames = 30;
constexpr int MeasuredFrames = 90;
constexpr unsigned WatchdogSeconds = 240;

struct Run {
    double rate = 0.0;
    std::vector<double> lags;
};

// The frames of one copy: work, the exchange and the playout, work, the display. `own` is the
// copy's frame for the partner to read, `partner` the partner's.
Run RunFrames(Network* network, std::atomic<int>& own, const std::atomic<int>& partner) {
    FrameLimiter limiter;
    Playout playout;
    Run run;
    Clock::time_point start;
    for (int frame = 0; frame < WarmupFrames + MeasuredFrames; ++frame) {
        if (frame == WarmupFrames) start = Clock::now();
        Work(FrameWork / 2);
        own.store(frame);
        if (network) {
            network->Exchange(
                PositionMessage::Format(StepLength * static_cast<float>(frame), 0.f, WalkRight));
            const Arrivals news = held::Finish(*network);
            playout.Add(news.records, Clock::now());
            playout.Due();
            const std::optional<sf::Vector2f> drawn = playout.Place();
            if (frame >= WarmupFrames && drawn && network->AtOwnPace())
                run.lags.push_back(partner.load() - static_cast<double>(drawn->x / StepLength));
        }
        Work(FrameWork / 2);
        limiter.Display();
    }
    run.rate = MeasuredFrames / std::chrono::duration<double>(Clock::now() - start).count();
    if (network) held::Press(*network, KeyA);
    return run;
}

void RunBoth(Network* server, Network* client, Run& serverRun, Run& clientRun) {
    std::atomic<int> serverFrame{0}, clientFrame{0};
    StartLine line;
    std::thread other([&] {
        line.Arrive();
        clientRun = RunFrames(client, clientFrame, serverFrame);
    });
    line.Arrive();
    serverRun = RunFrames(server, serverFrame, clientFrame);
    other.join();
}

// Both copies connected through the relay; false when the link did not come up.
bool RunLinked(const Delay& link, Run& serverRun, Run& clientRun) {
    NetSettings serverSettings, clientSettings;
    std::tie(serverSettings.port, clientSettings.port) = delayed_link::FreePorts();
    serverSettings.ownPace = clientSettings.ownPace = true;  // as --internet
    Network server(serverSettings), client(clientSettings);
    // The client's first record makes it the server's partner: that exchange is part of the
    // link.
    std::thread accepting([&server] {
        held::Press(server, KeyS);
        if (server.IsConnected()) held::Exchange(server, "0:0:51");
    });
    const pid_t relay = delayed_link::StartRelay(clientSettings.port, serverSettings.port,
                                                 link.delayMs, link.jitterMs);
    if (relay > 0) held::Press(client, KeyC);
    if (client.IsConnected()) held::Exchange(client, "0:0:11");
    accepting.join();
    const bool connected = relay > 0 && server.IsConnected() && client.IsConnected();
    if (connected) RunBoth(&server, &client, serverRun, clientRun);
    held::Press(server, KeyA);
    held::Press(client, KeyA);
    if (relay > 0) waitpid(relay, nullptr, 0);
    return connected;
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main() {
    StartWatchdog(WatchdogSeconds);
    Run soloServer, soloClient;
    RunBoth(nullptr, nullptr, soloServer, soloClient);
    std::printf(
        "free_pace_bench: two copies of ours at their own pace, %u frames/s with %.1f ms of work "
        "a frame, through a relay that holds every chunk for the one-way delay, give or take the "
        "jitter; %d frames after %d warm-up frames\n",
        delayed_link::FrameLimit, std::chrono::duration<double, std::milli>(FrameWork).count(),
        MeasuredFrames, WarmupFrames);
    std::printf("solo: server %.2f frames/s, client %.2f frames/s\n\n", soloServer.rate,
                soloClient.rate);
    std::printf("%9s %8s %12s %12s %12s %12s %14s %8s\n", "delay", "jitter", "server/solo",
                "client/solo", "lag median", "lag p95", "lag target", "result");
    int status = 0;
    for (const Delay& link : Links) {
        Run serverRun, clientRun;
        if (!RunLinked(link, serverRun, clientRun)) {
            std::fprintf(stderr, "free_pace_bench: no link with a %d ms delay\n", link.delayMs);
            status = 1;
            continue;
        }
        std::vector<double> lags = serverRun.lags;
        lags.insert(lags.end(), clientRun.lags.begin(), clientRun.lags.end());
        const double serverRatio = serverRun.rate / soloServer.rate;
        const double clientRatio = clientRun.rate / soloClient.rate;
        const double target = link.delayMs * delayed_link::FrameLimit / 1000.0 + 4;
        const double median = Quantile(lags, 0.5), p95 = Quantile(lags, 0.95);
        const bool met =
            serverRatio >= 0.99 && clientRatio >= 0.99 && !lags.empty() && p95 <= target;
        std::printf("%6d ms %5d ms %12.3f %12.3f %12.1f %12.1f %11.1f fr %8s\n", link.delayMs,
                    link.jitterMs, serverRatio, clientRatio, median, p95, target,
                    met ? "met" : "not met");
        std::fflush(stdout);
    }
    std::printf(
        "\ntargets: each copy at least 0.99 of its solo rate; the lag's 95th percentile "
        "at most the one-way delay in frames plus 4\n");
    return status;
}
