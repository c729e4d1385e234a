/*
 * Finds a waiting server by broadcast. Look sends a query when one is due, then reads answers from
 * the same non-blocking socket; Query records in asked_ the networks it addressed, and ReadAnswers
 * accepts only senders inside one of those. Stop resets all of this, so a later search starts
 * afresh.
 */
#include "net/DiscoverySearch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "net/DiscoveryWords.h"

namespace ostrelvale {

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
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    asked_.clear();
    lastQuery_.reset();
}

void DiscoverySearch::Query(unsigned short port) {
    if (socket_ < 0) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        // Without SO_BROADCAST the system refuses to send to a broadcast address.
        if (socket_ >= 0) ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    }
    if (socket_ < 0) return;
    // Answers are taken from the networks of this query and the ones before it, so that one
    // on its way while a network changes is not lost.
    for (const LocalNetwork& network : networks_()) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(network.Broadcast());
        ::sendto(socket_, DiscoveryWords::Query.data(), DiscoveryWords::Query.size(), 0,
                 reinterpret_cast<const sockaddr*>(&target), sizeof target);
        const auto same = [&network](const LocalNetwork& asked) {
            return asked.address == network.address && asked.mask == network.mask;
        };
        // The same networks recur from query to query; adding only new ones keeps the list from
        // growing each second.
        if (std::none_of(asked_.begin(), asked_.end(), same)) asked_.push_back(network);
    }
}

std::optional<FoundServer> DiscoverySearch::ReadAnswers() {
    if (socket_ < 0) return std::nullopt;
    for (;;) {
        char buffer[DiscoveryWords::Query.size() + 1];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        // MSG_TRUNC gives a longer datagram's whole length, which is then refused.
        const ssize_t length = ::recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                                          reinterpret_cast<sockaddr*>(&from), &size);
        if (length < 0) return std::nullopt;
        // Must precede the view below, since the reported length may exceed the buffer: answers of
        // up to 18 bytes fit its 23.
        if (static_cast<std::size_t>(length) > DiscoveryWords::LongestAnswer) continue;
        const std::uint32_t sender = ntohl(from.sin_addr.s_addr);
        const bool fromAsked =
            std::any_of(asked_.begin(), asked_.end(),
                        [sender](const LocalNetwork& network) { return network.Holds(sender); });
        const std::optional<unsigned short> port =
            DiscoveryWords::PortOf(std::string_view(buffer, static_cast<std::size_t>(length)));
        // The address comes from the datagram's sender, the port from its text. Later answers stay
        // unread in the socket.
        if (fromAsked && port) return FoundServer{sf::IpAddress(sender), *port};
    }
}

}  // namespace ostrelvale
