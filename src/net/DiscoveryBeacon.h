#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/SocketHandle.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/DatagramSocket.h"
#include "net/LocalNetworks.h"

namespace ostrelvale {

// Answers the discovery queries of copies looking for a game on the local network, while it is
// open: a waiting server opens it at its own port number and closes it once it has a partner.
// Only the exact query is answered, only from a network this machine is on (a broadcast comes
// from nowhere else), never from this machine's own addresses (a copy here finds the server on
// the loopback address); an answer is never longer than its query. Answers are few: a few a
// second to all senders together, one a second to each, and they go round, the sender that
// has waited longest first, so that senders that flood, however many addresses they claim,
// make a real joiner wait its turn at most, never shut it out.
class DiscoveryBeacon {
public:
    // The most answers in one burst, and how many a second it earns back, to all senders...
    static constexpr double AnswerBurst = 12;
    static constexpr double AnswersPerSecond = 40;
    // ...and to each; a joiner asks once a second.
    static constexpr double SenderBurst = 2;
    static constexpr double SenderAnswersPerSecond = 1;
    // The senders whose turns are kept, more than a home network holds; a new one beyond that
    // takes the place of the one heard least lately.
    static constexpr std::size_t SendersCounted = 512;
    // A query unanswered for longer is let go: its sender has asked again, or gone.
    static constexpr std::chrono::seconds QueryLife{2};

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
    // The socket to wait on for queries; Sockets::NoHandle while closed.
    sf::SocketHandle Handle() const { return socket_.Handle(); }
    // Reads the queries that have arrived and answers those whose turn has come; never waits.
    void Answer();

private:
    using Clock = std::chrono::steady_clock;

    // Answers to be had: a token bucket.
    struct Budget {
        double tokens = 0;
        Clock::time_point earned;
        // Whether one answer is to be had, having earned what the time since gives.
        bool Has(double burst, double perSecond, Clock::time_point now);
    };
    struct Sender {
        std::uint32_t address = 0;
        unsigned short replyPort = 0;  // where its latest query came from
        Budget budget;
        Clock::time_point heard;                 // its latest query
        std::optional<Clock::time_point> since;  // its query waits for an answer since then
    };

    // Whether the datagram's sender may be answered at all.
    bool Answerable(const sf::IpAddress& from, unsigned short port) const;
    // Takes note of a query from the sender.
    void Heard(const sf::IpAddress& from, unsigned short port, Clock::time_point now);
    // The waiting sender whose turn it is, if any may be answered now.
    Sender* Next(Clock::time_point now);

    DatagramSocket socket_;
    int error_ = 0;
    unsigned short port_ = 0;
    std::vector<LocalNetwork> ownNetworks_;
    Budget total_;
    std::vector<Sender> senders_;
};

}  // namespace ostrelvale
