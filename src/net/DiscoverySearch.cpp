#include "net/DiscoverySearch.h"

#include <algorithm>
#include <string_view>

#include "net/DiscoveryWords.h"
#include "net/Sockets.h"

namespace ostrelvale {

namespace {

// Datagrams that fail to be read, in one look at most, before the look ends: on Windows an
// answer too long for the buffer fails, and is dropped, instead of being cut short.
constexpr int FailuresPerLook = 64;

}  // namespace

std::optional<FoundServer> DiscoverySearch::Look(unsigned short port) {
    const Clock::time_point now = Clock::now();
    if (!lastQuery_ || now - *lastQuery_ >= QueryPeriod) {
        // Set before sending, so a failed query also waits out the period instead of being retried
        // on each look.
        lastQuery_ = now;
        Query(port);
    }
    return ReadAnswers();
}

void DiscoverySearch::Stop() {
    socket_.unbind();
    asked_.clear();
    lastQuery_.reset();
}

void DiscoverySearch::Query(unsigned short port) {
    // The library's datagram sockets may broadcast.
    if (socket_.Handle() == Sockets::NoHandle && socket_.Open(0, sf::IpAddress::Any) != 0) return;
    // Answers are taken from the networks of this query and the ones before it, so that one
    // on its way while a network changes is not lost.
    for (const LocalNetwork& network : networks_()) {
        socket_.send(DiscoveryWords::Query.data(), DiscoveryWords::Query.size(),
                     sf::IpAddress(network.Broadcast()), port);
        const auto same = [&network](const LocalNetwork& asked) {
            return asked.address == network.address && asked.mask == network.mask;
        };
        if (std::none_of(asked_.begin(), asked_.end(), same)) asked_.push_back(network);
    }
}

std::optional<FoundServer> DiscoverySearch::ReadAnswers() {
    if (socket_.Handle() == Sockets::NoHandle) return std::nullopt;
    for (int failures = 0; failures < FailuresPerLook;) {
        // A longer datagram fills the buffer past the longest answer, and is refused.
        char buffer[DiscoveryWords::Query.size() + 1];
        std::size_t length = 0;
        sf::IpAddress from;
        unsigned short fromPort = 0;
        const sf::Socket::Status status =
            socket_.receive(buffer, sizeof buffer, length, from, fromPort);
        if (status == sf::Socket::NotReady) return std::nullopt;
        if (status != sf::Socket::Done) {
            ++failures;
            continue;
        }
        if (length > DiscoveryWords::LongestAnswer) continue;
        const std::uint32_t sender = from.toInteger();
        const bool fromAsked =
            std::any_of(asked_.begin(), asked_.end(),
                        [sender](const LocalNetwork& network) { return network.Holds(sender); });
        const std::optional<unsigned short> port =
            DiscoveryWords::PortOf(std::string_view(buffer, length));
        if (fromAsked && port) return FoundServer{sf::IpAddress(sender), *port};
    }
    return std::nullopt;
}

}  // namespace ostrelvale
