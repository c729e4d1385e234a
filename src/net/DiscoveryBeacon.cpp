#include "net/DiscoveryBeacon.h"

#include <algorithm>
#include <string>

#include "net/DiscoveryWords.h"
#include "net/Sockets.h"

namespace ostrelvale {

namespace {

// Datagrams read in one call at most, so that a flood cannot hold the caller; the rest wait
// for the next call, or are dropped by the system when its buffer is full.
constexpr int ReadsPerCall = 64;

}  // namespace

bool DiscoveryBeacon::Open(unsigned short port) {
    Close();
    if (const int error = socket_.Open(port, sf::IpAddress::Any); error != 0) {
        error_ = error;
        return false;
    }
    port_ = port;
    ownNetworks_ = OwnNetworks();
    total_ = Budget{AnswerBurst, Clock::now()};
    senders_.clear();
    return true;
}

void DiscoveryBeacon::Close() {
    socket_.unbind();
}

void DiscoveryBeacon::Answer() {
    if (socket_.Handle() == Sockets::NoHandle) return;
    const Clock::time_point now = Clock::now();
    for (int read = 0; read < ReadsPerCall; ++read) {
        // A longer datagram fills the buffer past the query's length, or, on Windows, fails
        // and is dropped: either way it matches nothing, and the reading goes on.
        char buffer[DiscoveryWords::Query.size() + 1];
        std::size_t length = 0;
        sf::IpAddress from;
        unsigned short fromPort = 0;
        const sf::Socket::Status status =
            socket_.receive(buffer, sizeof buffer, length, from, fromPort);
        if (status == sf::Socket::NotReady) break;  // nothing more for now
        const bool isQuery =
            status == sf::Socket::Done && length == DiscoveryWords::Query.size() &&
            std::string_view(buffer, DiscoveryWords::Query.size()) == DiscoveryWords::Query;
        if (isQuery && Answerable(from, fromPort)) Heard(from, fromPort, now);
    }
    const std::string answer = DiscoveryWords::Answer(port_);
    while (Sender* sender = Next(now)) {
        socket_.send(answer.data(), answer.size(), sf::IpAddress(sender->address),
                     sender->replyPort);
        sender->budget.tokens -= 1;
        total_.tokens -= 1;
        sender->since.reset();
    }
}

bool DiscoveryBeacon::Answerable(const sf::IpAddress& from, unsigned short port) const {
    const std::uint32_t sender = from.toInteger();
    const auto fromHere = [sender](const LocalNetwork& own) { return own.address == sender; };
    const auto onOurs = [sender](const LocalNetwork& own) { return own.Holds(sender); };
    return port != 0 && std::none_of(ownNetworks_.begin(), ownNetworks_.end(), fromHere) &&
           std::any_of(ownNetworks_.begin(), ownNetworks_.end(), onOurs);
}

void DiscoveryBeacon::Heard(const sf::IpAddress& from, unsigned short port, Clock::time_point now) {
    const std::uint32_t address = from.toInteger();
    auto sender = std::find_if(senders_.begin(), senders_.end(),
                               [address](const Sender& known) { return known.address == address; });
    if (sender == senders_.end()) {
        if (senders_.size() == SendersCounted)
            senders_.erase(std::min_element(
                senders_.begin(), senders_.end(),
                [](const Sender& a, const Sender& b) { return a.heard < b.heard; }));
        senders_.push_back({address, port, Budget{SenderBurst, now}, now, std::nullopt});
        sender = senders_.end() - 1;
    }
    sender->replyPort = port;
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
