#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace ostrelvale {

// Answers the discovery queries of copies looking for a game on the local network, while it is
// open: a waiting server opens it at its own port number and closes it once it has a partner.
// Only the exact query is answered, never one from this machine's own addresses (a copy here
// finds the server on the loopback address), and no more than a few a second however many come.
class DiscoveryBeacon {
public:
    // The most answers in one burst, and how many a second it earns back.
    static constexpr double AnswerBurst = 3;
    static constexpr double AnswersPerSecond = 3;

    DiscoveryBeacon() = default;
    ~DiscoveryBeacon() { Close(); }
    DiscoveryBeacon(const DiscoveryBeacon&) = delete;
    DiscoveryBeacon& operator=(const DiscoveryBeacon&) = delete;

    // Listens for queries on the UDP port; the answers name it as the server's TCP port. False,
    // and closed, when the port cannot be had: the server then simply cannot be found.
    bool Open(unsigned short port);
    void Close();
    // The socket to wait on for queries; -1 while closed.
    int Handle() const { return socket_; }
    // Answers the queries that have arrived, as many as the budget allows; never waits.
    void Answer();

private:
    using Clock = std::chrono::steady_clock;

    int socket_ = -1;
    unsigned short port_ = 0;
    std::vector<std::uint32_t> ownAddresses_;
    double tokens_ = 0;
    Clock::time_point earned_;
};

}  // namespace ostrelvale
