// A link with a one-way delay, standing in for a long cable: listens on a loopback port, takes
// one connection, connects it to another loopback port, and passes every chunk each way on
// after holding it for the delay, in order. Prints "ready" once it listens; once either side
// closes it still delivers what it holds, then ends; after a minute and a half it ends anyway.
//
// With a jitter, each chunk is held for the delay give or take up to the jitter, drawn at
// random, but never passed on before the chunk ahead of it: TCP keeps its bytes in order.
//
// The target is on loopback too, or at TARGET_ADDRESS, for the end-to-end tests of two
// computers far apart.
//
// Usage: delay_relay LISTEN_PORT TARGET_PORT DELAY_MS [JITTER_MS [TARGET_ADDRESS]]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "support/Loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Lifetime = std::chrono::seconds(90);

struct Chunk {
    Clock::time_point due;
    std::string bytes;
};

// One direction of the link: what came in from one socket, waiting to go out of the other.
struct Lane {
    int from;
    int to;
    std::deque<Chunk> held;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr,
                     "usage: %s LISTEN_PORT TARGET_PORT DELAY_MS [JITTER_MS [TARGET_ADDRESS]]\n",
                     argv[0]);
        return 2;
    }
    const int jitterMs = argc >= 5 ? std::atoi(argv[4]) : 0;
    in_addr targetAddress{htonl(INADDR_LOOPBACK)};
    if (argc == 6 && inet_pton(AF_INET, argv[5], &targetAddress) != 1) {
        std::fprintf(stderr, "delay_relay: not an IPv4 address: %s\n", argv[5]);
        return 2;
    }
    std::mt19937 random(1);
    std::uniform_int_distribution<int> jitter(-jitterMs, jitterMs);
    unsigned short listenPort = static_cast<unsigned short>(std::atoi(argv[1]));
    const unsigned short targetPort = static_cast<unsigned short>(std::atoi(argv[2]));
    const auto delay = std::chrono::milliseconds(std::atoi(argv[3]));

    const int listening = loopback::Listen(listenPort, 1);
    if (listening < 0) {
        std::perror("delay_relay: listen");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    const int near = accept(listening, nullptr, nullptr);
    close(listening);
    // The target may not listen yet: it is told to at about the same time as this starts.
    int far = -1;
    for (int attempt = 0; attempt < 500 && far < 0; ++attempt) {
        far = loopback::Connect(targetPort, targetAddress);
        if (far < 0) usleep(10000);
    }
    if (near < 0 || far < 0) {
        std::perror("delay_relay: connect");
        return 1;
    }
    loopback::NoDelay(near);
    loopback::NoDelay(far);

    Lane lanes[2] = {{near, far, {}}, {far, near, {}}};
    const Clock::time_point end = Clock::now() + Lifetime;
    bool closing = false;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= end) return 1;
        Clock::time_point wake = end;
        for (Lane& lane : lanes) {
            while (!lane.held.empty() && lane.held.front().due <= now) {
                const std::string& bytes = lane.held.front().bytes;
                if (send(lane.to, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) return 0;  // gone
                lane.held.pop_front();
            }
            if (!lane.held.empty()) wake = std::min(wake, lane.held.front().due);
        }
        if (closing && lanes[0].held.empty() && lanes[1].held.empty()) return 0;
        // Once closing, nothing more is read: only what is held goes on.
        pollfd entries[2] = {{closing ? -1 : near, POLLIN, 0}, {closing ? -1 : far, POLLIN, 0}};
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(wake - now);
        // Rounded up, so that a chunk is never passed on before it is due.
        const int timeout = static_cast<int>((wait.count() + 999) / 1000);
        if (poll(entries, 2, timeout) < 0) return 1;
        for (int i = 0; i < 2; ++i) {
            if (!(entries[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t count = recv(lanes[i].from, buffer, sizeof buffer, 0);
            if (count <= 0) {
                closing = true;  // either side closing ends the link
                break;
            }
            Clock::time_point due =
                Clock::now() + delay + std::chrono::milliseconds(jitter(random));
            if (!lanes[i].held.empty()) due = std::max(due, lanes[i].held.back().due);
            lanes[i].held.push_back({due, std::string(buffer, static_cast<std::size_t>(count))});
        }
    }
}
