#pragma once

// What the benchmarks of two copies over a slow link share: the window's frame limit, a frame's
// work, two free ports and delay_relay (DELAY_RELAY, the relay's path) between them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "app/ScreenSettings.h"

namespace delayed_link {

using Clock = std::chrono::steady_clock;
using ostrelvale::FrameLimit;

// The window's frame limit, as the window library does it: sleeps what is left of the frame's
// time since the last display.
class FrameLimiter {
public:
    void Display() {
        sf::sleep(sf::seconds(1.f / FrameLimit) - clock_.getElapsedTime());
        clock_.restart();
    }

private:
    sf::Clock clock_;
};

// Keeps the CPU busy for a while, as a frame's work does.
inline void Work(std::chrono::microseconds span) {
    const Clock::time_point end = Clock::now() + span;
    while (Clock::now() < end) {
    }
}

// Two loopback ports that nothing listens on just now, and that differ.
inline std::pair<unsigned short, unsigned short> FreePorts() {
    int probes[2];
    unsigned short ports[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        probes[i] = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(probes[i], reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(probes[i], reinterpret_cast<sockaddr*>(&address), &size) == 0)
            ports[i] = ntohs(address.sin_port);
    }
    close(probes[0]);
    close(probes[1]);
    return {ports[0], ports[1]};
}

// Starts delay_relay between the two ports and waits until it listens.
inline pid_t StartRelay(unsigned short listenPort, unsigned short targetPort, int delayMs,
                        int jitterMs = 0) {
    // Made before the fork: the child of a program with threads may not allocate.
    const std::string listen = std::to_string(listenPort);
    const std::string target = std::to_string(targetPort);
    const std::string delay = std::to_string(delayMs);
    const std::string jitter = std::to_string(jitterMs);
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        execl(DELAY_RELAY, "delay_relay", listen.c_str(), target.c_str(), delay.c_str(),
              jitter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    char ready[7] = {};
    std::size_t got = 0;
    ssize_t count = 1;
    while (got < 6 && count > 0) {
        count = read(ends[0], ready + got, 6 - got);
        if (count > 0) got += static_cast<std::size_t>(count);
    }
    close(ends[0]);
    const bool listening = std::string(ready) == "ready\n";
    if (!listening && child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        std::fprintf(stderr, "delay_relay did not start (status %d)\n", status);
    }
    return listening ? child : -1;
}

}  // namespace delayed_link
