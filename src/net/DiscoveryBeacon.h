#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace ostrelvale {

// Answers the discovery queries of copies looking for a game on the local network, while it is
// open: a waiting server opens it at its own port number and closes it once it has a partner.
// Only the exact query is answered, never one from this machine's own addresses (a copy here
// finds the server on the loopback address), and no more than a few a second to each sender
// and a few more to all of them together, however many come: a sender that floods uses up its
// own answers, not a real joiner's.
class DiscoveryBeacon {
public:
    // The most answers in one burst, and how many a second it earns back, to all senders...
    static constexpr double AnswerBurst = 12;
    static constexpr double AnswersPerSecond = 12;
    // ...and to each; a joiner asks once a second.
    static constexpr double SenderBurst = 2;
    static constexpr double SenderAnswersPerSecond = 1;
    // The senders whose answers are counted; a new one beyond that takes the place of the one
    // heard least lately.
    static constexpr std::size_t SendersCounted = 64;

    DiscoveryBeacon() = default;
    ~DiscoveryBeacon() { Close(); }
    DiscoveryBeacon(const DiscoveryBeacon&) = delete;
    DiscoveryBeacon& operator=(const DiscoveryBeacon&) = delete;

    // Listens for queries on the UDP port; the answers name it as the server's TCP port. False,
    // and closed, when the port cannot be had (Error says why): the server then cannot be found.
    bool Open(unsigned short port);
    // The system's error number of the last open that failed.
    int Error() const { return error_; }
    void Close();
    // The socket to wait on for queries; -1 while closed.
    int Handle() const { return socket_; }
    // Answers the queries that have arrived, as many as the budget allows; never waits.
    void Answer();

private:
    using Clock = std::chrono::steady_clock;

    // Answers to be had: a token bucket.
    struct Budget {
        double tokens = 0;
        Clock::time_point earned;
        // Takes one answer if there is one, having earned what the time since gives.
        bool Take(double burst, double perSecond, Clock::time_point now);
    };
    struct Sender {
        std::uint32_t address;
        Budget budget;
    };

    // Whether the sender may be answered now, which uses up one of its answers and the total's.
    bool MayAnswer(std::uint32_t sender, Clock::time_point now);

    int socket_ = -1;
    int error_ = 0;
    unsigned short port_ = 0;
    std::vector<std::uint32_t> ownAddresses_;
    Budget total_;
    std::vector<Sender> senders_;
};

}  // namespace ostrelvale
