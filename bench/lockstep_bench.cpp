// What the two-player connection costs: the frame rate two connected copies keep at the game's
// 30 frames per second next to the same loop alone, and the time of one exchange next to a
// plain loopback TCP round trip of the same bytes. Both copies run here, on two threads, in
// lockstep.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchTable.h"
#include "StartLine.h"
#include "Watchdog.h"
#include "app/ScreenSettings.h"
#include "common/KeyCodes.h"
#include "common/PositionMessage.h"
#include "net/Network.h"
#include "support/HeldCalls.h"
#include "support/Loopback.h"

namespace {

using namespace ostrelvale;

using Clock = std::chrono::steady_clock;

constexpr int Frames = 300;
constexpr int ExchangeRounds = 3;
constexpr int WarmupExchanges = 200;
constexpr int TimedExchanges = 2000;
constexpr unsigned WatchdogSeconds = 120;

const std::string Record = PositionMessage::Format(655.f, 418.f, 14);

// Sleeps to the next tick of a fixed 1/30 s grid, like the game's frame limit; a frame that
// overran its tick waits for the following one, so lateness shows as a lower frame rate.
class Pacer {
public:
    Pacer() : start_(Clock::now()), next_(start_ + Period) {}
    void Wait() {
        const Clock::time_point now = Clock::now();
        if (now >= next_) next_ += Period * ((now - next_) / Period + 1);
        std::this_thread::sleep_until(next_);
        next_ += Period;
    }
    double Rate(int frames) const {
        return frames / std::chrono::duration<double>(Clock::now() - start_).count();
    }

private:
    static constexpr Clock::duration Period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / FrameLimit;
    Clock::time_point start_;
    Clock::time_point next_;
};

// The network part of a game frame: the hero's record out, the companion's record in. Alone the
// loop still writes the record, so the exchange is all that tells the two loops apart.
double RunFrames(Network* network) {
    Pacer pacer;
    for (int frame = 0; frame < Frames; ++frame) {
        const std::string record =
            PositionMessage::Format(655.f, 418.f + static_cast<float>(frame % 2), 14);
        if (network) PositionMessage::Parse(held::Exchange(*network, record));
        pacer.Wait();
    }
    return pacer.Rate(Frames);
}

// The server waits on the game's port, the client retries until it gets through; the client's
// first record makes it the server's partner, so the first exchange is part of the connect.
bool Connect(Network& server, Network& client) {
    std::thread accepting([&server] {
        held::Press(server, KeyS);
        if (server.IsConnected()) held::Exchange(server, Record);
    });
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
    while (!client.IsConnected() && Clock::now() < giveUp) {
        held::Press(client, KeyC);
        if (!client.IsConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (client.IsConnected()) held::Exchange(client, Record);
    accepting.join();
    return server.IsConnected() && client.IsConnected();
}

// The descriptor of the server's accepted connection: the socket on the game's port that has a
// peer (the listener on the same port has none).
int ServerConnectionFd() {
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t size = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) continue;
        if (local.sin_family != AF_INET || ntohs(local.sin_port) != NetworkPort) continue;
        size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0) return fd;
    }
    return -1;
}

bool WaitReadable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 5000) == 1;
}

// One side exchanges and times it; the other answers through its own Exchange once the record
// has arrived, so each timed exchange is a full round trip. Exchange sends before it receives,
// so the answer leaves while the request is still unread: the timing side waits until the
// answering side has read it, or two requests could arrive as one and leave both sides waiting.
bool TimeNetworkExchanges(Network& server, Network& client, std::vector<double>& micros) {
    if (!Connect(server, client)) return false;
    const int serverFd = ServerConnectionFd();
    if (serverFd < 0) return false;
    std::atomic<int> answered{0};
    std::atomic<bool> stopped{false};
    std::thread answering([&] {
        while (WaitReadable(serverFd) && !held::Exchange(server, Record).empty())
            answered.fetch_add(1);
        held::Press(server, KeyA);
        stopped = true;
    });
    for (int i = 0; i < WarmupExchanges + TimedExchanges; ++i) {
        const Clock::time_point before = Clock::now();
        const std::string reply = held::Exchange(client, Record);
        const Clock::time_point after = Clock::now();
        if (reply.empty()) break;
        if (i >= WarmupExchanges)
            micros.push_back(std::chrono::duration<double, std::micro>(after - before).count());
        while (answered.load() <= i && !stopped.load()) std::this_thread::yield();
    }
    held::Press(client, KeyA);
    answering.join();
    return micros.size() % TimedExchanges == 0;
}

// The same round trip with plain sockets: send, one receive; the other side receives, sends.
bool TimeRawExchanges(std::vector<double>& micros) {
    unsigned short port = 0;
    const int listening = loopback::Listen(port, 1);
    if (listening < 0) return false;
    const int calling = loopback::Connect(port);
    const int answering = calling < 0 ? -1 : accept(listening, nullptr, nullptr);
    close(listening);
    if (answering < 0) {
        if (calling >= 0) close(calling);
        return false;
    }
    loopback::NoDelay(calling);
    loopback::NoDelay(answering);

    std::thread echo([answering] {
        char buffer[Link::ReceiveLimit];
        ssize_t count;
        while ((count = recv(answering, buffer, sizeof buffer, 0)) > 0)
            if (send(answering, buffer, static_cast<std::size_t>(count), 0) < 0) break;
        close(answering);
    });
    char buffer[Link::ReceiveLimit];
    for (int i = 0; i < WarmupExchanges + TimedExchanges; ++i) {
        const Clock::time_point before = Clock::now();
        if (send(calling, Record.data(), Record.size(), 0) < 0) break;
        if (recv(calling, buffer, sizeof buffer, 0) <= 0) break;
        const Clock::time_point after = Clock::now();
        if (i >= WarmupExchanges)
            micros.push_back(std::chrono::duration<double, std::micro>(after - before).count());
    }
    close(calling);
    echo.join();
    return micros.size() % TimedExchanges == 0;
}

}  // namespace

int main() {
    StartWatchdog(WatchdogSeconds);

    // In lockstep, as with any peer that speaks only the plain records: the exchange timed is the
    // lockstep one (two copies of ours at their own pace are free_pace_bench's).
    const NetSettings lockstep;
    Network server(lockstep), client(lockstep);

    // Both copies' loops alone, at the same time, as they will run connected.
    double soloServer = 0.0, soloClient = 0.0;
    {
        StartLine line;
        std::thread other([&] {
            line.Arrive();
            soloClient = RunFrames(nullptr);
        });
        line.Arrive();
        soloServer = RunFrames(nullptr);
        other.join();
    }

    if (!Connect(server, client)) {
        std::fprintf(stderr, "lockstep_bench: could not connect on port %u\n", NetworkPort);
        return 1;
    }
    double lockServer = 0.0, lockClient = 0.0;
    {
        StartLine line;
        std::thread other([&] {
            line.Arrive();
            lockClient = RunFrames(&client);
            held::Press(client, KeyA);
        });
        line.Arrive();
        lockServer = RunFrames(&server);
        held::Press(server, KeyA);
        other.join();
    }

    std::vector<double> networkMicros, rawMicros;
    for (int round = 0; round < ExchangeRounds; ++round) {
        if (!TimeNetworkExchanges(server, client, networkMicros)) {
            std::fprintf(stderr, "lockstep_bench: the exchange round trip failed\n");
            return 1;
        }
        if (!TimeRawExchanges(rawMicros)) {
            std::fprintf(stderr, "lockstep_bench: the plain socket round trip failed\n");
            return 1;
        }
    }

    std::printf(
        "lockstep_bench: %d frames a side at %u frames/s; %d x %d timed round trips of "
        "the %zu-byte record \"%s\", medians\n\n",
        Frames, FrameLimit, ExchangeRounds, TimedExchanges, Record.size(), Record.c_str());
    PrintTableHeader("connected", "solo");
    PrintTableRow("server frame rate (frames/s)", lockServer, soloServer, Goal::AtLeast, 0.99);
    PrintTableRow("client frame rate (frames/s)", lockClient, soloClient, Goal::AtLeast, 0.99);
    std::printf("\n");
    PrintTableHeader("Exchange", "raw TCP");
    PrintTableRow("round trip (us)", Median(networkMicros), Median(rawMicros), Goal::AtMost, 2.0);
    return 0;
}
