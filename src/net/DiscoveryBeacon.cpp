/*
 * Answers discovery queries over one non-blocking UDP socket. Open binds it and starts fresh
 * budgets; Answer then drains what has arrived, and each datagram passes the checks for exact
 * text, foreign address and usable port before MayAnswer spends budget on it. Close only drops the
 * socket, and Answer does nothing until the next successful Open.
 */
#include "net/DiscoveryBeacon.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "net/DiscoveryWords.h"
#include "net/LocalNetworks.h"

namespace ostrelvale {

namespace {

// Datagrams read in one call at most, so that a flood cannot hold the caller; the rest wait
// for the next call, or are dropped by the system when its buffer is full.
constexpr int ReadsPerCall = 64;

}  // namespace

bool DiscoveryBeacon::Open(unsigned short port) {
    Close();
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        error_ = errno;
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Kept before Close, whose system call may overwrite errno.
        error_ = errno;
        Close();
        return false;
    }
    port_ = port;
    ownAddresses_ = OwnAddresses();
    total_ = Budget{AnswerBurst, Clock::now()};
    senders_.clear();
    return true;
}

void DiscoveryBeacon::Close() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

void DiscoveryBeacon::Answer() {
    if (socket_ < 0) return;
    const Clock::time_point now = Clock::now();
    const std::string answer = DiscoveryWords::Answer(port_);
    for (int read = 0; read < ReadsPerCall; ++read) {
        char buffer[DiscoveryWords::Query.size() + 1];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        // MSG_TRUNC gives a longer datagram's whole length, which then matches nothing.
        const ssize_t length = ::recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                                          reinterpret_cast<sockaddr*>(&from), &size);
        if (length < 0) return;  // nothing more for now
        // The reported length may exceed the buffer, so the view is clamped: a 500-byte datagram
        // is compared as the 23 bytes held, one more than the query's 22, and fails.
        const bool isQuery =
            std::string_view(buffer, std::min<std::size_t>(length, sizeof buffer)) ==
                DiscoveryWords::Query &&
            static_cast<std::size_t>(length) == DiscoveryWords::Query.size();
        const std::uint32_t sender = ntohl(from.sin_addr.s_addr);
        const bool fromHere =
            std::find(ownAddresses_.begin(), ownAddresses_.end(), sender) != ownAddresses_.end();
        // MayAnswer comes last because it spends tokens: datagrams turned away by the other tests
        // cost no budget.
        if (!isQuery || fromHere || from.sin_port == 0 || !MayAnswer(sender, now)) continue;
        ::sendto(socket_, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&from),
                 sizeof from);
    }
}

// Tokens grow with elapsed time up to burst, fractions included. With burst 2 and 1 per second,
// two answers empty a full bucket; a try 0.5 s later is refused at 0.5 tokens, and another 0.5 s
// after that reaches 1 and succeeds.
bool DiscoveryBeacon::Budget::Take(double burst, double perSecond, Clock::time_point now) {
    tokens =
        std::min(burst, tokens + perSecond * std::chrono::duration<double>(now - earned).count());
    earned = now;
    if (tokens < 1) return false;
    tokens -= 1;
    return true;
}

bool DiscoveryBeacon::MayAnswer(std::uint32_t sender, Clock::time_point now) {
    auto heard = std::find_if(senders_.begin(), senders_.end(),
                              [sender](const Sender& known) { return known.address == sender; });
    if (heard == senders_.end()) {
        if (senders_.size() == SendersCounted)
            senders_.erase(std::min_element(senders_.begin(), senders_.end(),
                                            [](const Sender& a, const Sender& b) {
                                                // earned moves on at every Take, refused ones too,
                                                // so the smallest marks the sender silent longest.
                                                return a.budget.earned < b.budget.earned;
                                            }));
        senders_.push_back({sender, Budget{SenderBurst, now}});
        heard = senders_.end() - 1;
    }
    // The sender's own answer first: one refused there costs the others nothing.
    return heard->budget.Take(SenderBurst, SenderAnswersPerSecond, now) &&
           total_.Take(AnswerBurst, AnswersPerSecond, now);
}

}  // namespace ostrelvale
