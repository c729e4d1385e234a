#include "net/DiscoveryBeacon.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "net/DiscoveryWords.h"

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
        error_ = errno;
        Close();
        return false;
    }
    port_ = port;
    ownNetworks_ = OwnNetworks();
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
    for (int read = 0; read < ReadsPerCall; ++read) {
        char buffer[DiscoveryWords::Query.size() + 1];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        // MSG_TRUNC gives a longer datagram's whole length, which then matches nothing.
        const ssize_t length = ::recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                                          reinterpret_cast<sockaddr*>(&from), &size);
        if (length < 0) break;  // nothing more for now
        const bool isQuery =
            static_cast<std::size_t>(length) == DiscoveryWords::Query.size() &&
            std::string_view(buffer, DiscoveryWords::Query.size()) == DiscoveryWords::Query;
        if (isQuery && Answerable(from)) Heard(from, now);
    }
    const std::string answer = DiscoveryWords::Answer(port_);
    while (Sender* sender = Next(now)) {
        ::sendto(socket_, answer.data(), answer.size(), 0,
                 reinterpret_cast<const sockaddr*>(&sender->replyTo), sizeof sender->replyTo);
        sender->budget.tokens -= 1;
        total_.tokens -= 1;
        sender->since.reset();
    }
}

bool DiscoveryBeacon::Answerable(const sockaddr_in& from) const {
    const std::uint32_t sender = ntohl(from.sin_addr.s_addr);
    const auto fromHere = [sender](const LocalNetwork& own) { return own.address == sender; };
    const auto onOurs = [sender](const LocalNetwork& own) { return own.Holds(sender); };
    return from.sin_port != 0 && std::none_of(ownNetworks_.begin(), ownNetworks_.end(), fromHere) &&
           std::any_of(ownNetworks_.begin(), ownNetworks_.end(), onOurs);
}

void DiscoveryBeacon::Heard(const sockaddr_in& from, Clock::time_point now) {
    const std::uint32_t address = ntohl(from.sin_addr.s_addr);
    auto sender = std::find_if(senders_.begin(), senders_.end(),
                               [address](const Sender& known) { return known.address == address; });
    if (sender == senders_.end()) {
        if (senders_.size() == SendersCounted)
            senders_.erase(std::min_element(
                senders_.begin(), senders_.end(),
                [](const Sender& a, const Sender& b) { return a.heard < b.heard; }));
        senders_.push_back({address, from, Budget{SenderBurst, now}, now, std::nullopt});
        sender = senders_.end() - 1;
    }
    sender->replyTo = from;
    sender->heard = now;
    // A sender that asks again keeps its place in the round.
    if (!sender->since) sender->since = now;
}

DiscoveryBeacon::Sender* DiscoveryBeacon::Next(Clock::time_point now) {
    if (!total_.Has(AnswerBurst, AnswersPerSecond, now)) return nullptr;
    Sender* next = nullptr;
    for (Sender& sender : senders_) {
        if (!sender.since) continue;
        if (now - *sender.since > QueryLife && now - sender.heard > QueryLife) {
            sender.since.reset();
            continue;
        }
        if ((!next || *sender.since < *next->since) &&
            sender.budget.Has(SenderBurst, SenderAnswersPerSecond, now))
            next = &sender;
    }
    return next;
}

bool DiscoveryBeacon::Budget::Has(double burst, double perSecond, Clock::time_point now) {
    tokens =
        std::min(burst, tokens + perSecond * std::chrono::duration<double>(now - earned).count());
    earned = now;
    return tokens >= 1;
}

}  // namespace ostrelvale
