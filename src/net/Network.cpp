#include "net/Network.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/ProgramLine.h"

namespace ostrelvale {

namespace {

using Clock = std::chrono::steady_clock;

// The watch of the calls made without one.
class Patient : public WaitWatch {
public:
    WaitVerdict Check() override { return WaitVerdict::KeepWaiting; }
};

Patient patient;

bool StartsWithNumber(std::string_view field) {
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) field.remove_prefix(1);
    return !field.empty() && field[0] >= '0' && field[0] <= '9';
}

// Whether the text holds a record: three fields split by ':', each beginning with a number, as
// every copy's first record does whatever its state. A service probe ("GET / HTTP/1.0") or a
// record cut short ("655:41") does not.
bool HoldsRecord(std::string_view text) {
    for (int field = 0; field < 2; ++field) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos || !StartsWithNumber(text.substr(0, colon)))
            return false;
        text.remove_prefix(colon + 1);
    }
    return StartsWithNumber(text);
}

}  // namespace

Network::Network(const NetSettings& settings, std::ostream& errors)
    : settings_(settings),
      failures_(errors),
      state_(NetStopped),
      connection_(std::make_unique<Connection>()) {
    // Every wait is a poll of our own, so that the watch is asked while it lasts.
    listener_.setBlocking(false);
    connection_->setBlocking(false);
}

Network::~Network() {
    listener_.close();
    connection_->disconnect();
}

void Network::HandleKey(std::int32_t keyInput) {
    HandleKey(keyInput, patient);
}

std::string Network::Exchange(const std::string& message) {
    return Exchange(message, patient);
}

void Network::HandleKey(std::int32_t keyInput, WaitWatch& watch) {
    failures_.Hear(keyInput);
    if (IsConnected()) {
        if (IsKey(keyInput, StopKey)) Stop();
        return;
    }
    if (IsKey(keyInput, KeyC)) {
        // The client never listens itself: with no server around, its own listener would be
        // the one on the port and it would connect to itself. Releasing the port also lets
        // the other copy become the server.
        listener_.close();
        if (Join(watch)) state_ = NetClient;
    } else {
        search_.Stop();
        if (IsKey(keyInput, KeyS)) {
            if (Serve(keyInput, watch)) state_ = NetServer;
        } else if (status_.what != NetStatus::What::Stopped) {
            Tell(NetStatus::What::Stopped);  // no attempt goes on
        }
    }
}

bool Network::Join(WaitWatch& watch) {
    found_ = sf::IpAddress::None;
    bool joined = Connect(settings_.serverAddress, settings_.port, watch);
    if (!joined && settings_.findServer) {
        if (const std::optional<FoundServer> server = search_.Look(settings_.port)) {
            joined = Connect(server->address, server->port, watch);
            if (joined) {
                found_ = server->address;
                Tell(NetStatus::What::FoundGame, found_);
            }
        }
    }
    if (joined) search_.Stop();
    return joined;
}

std::string Network::Exchange(const std::string& message, WaitWatch& watch) {
    ExchangeOnce(message, watch);
    return replyText_;
}

Network::ExchangeEnd Network::ExchangeOnce(const std::string& message, WaitWatch& watch) {
    replyText_.clear();
    std::size_t sent = 0;
    // Sent without SIGPIPE: once the peer has gone the send just fails and the game goes on.
    connection_->send(message.data(), message.size(), sent);
    if (!firstRecord_.empty()) {
        // Read while the server waited: it is what this exchange's receive would deliver.
        replyText_.swap(firstRecord_);
        firstRecord_.clear();
        receivedCount_ = replyText_.size();
        return ExchangeEnd::Received;
    }
    char buffer[ReceiveLimit];
    const Deadline deadline = After(settings_.silenceLimit);
    for (;;) {
        receivedCount_ = 0;
        const sf::Socket::Status status =
            connection_->receive(buffer, sizeof buffer, receivedCount_);
        if (status == sf::Socket::Done) {
            replyText_.append(buffer, receivedCount_);
            if (status_.what == NetStatus::What::AwaitingPeer) status_ = connected_;
            return ExchangeEnd::Received;
        }
        if (status != sf::Socket::NotReady) {
            // Once silent, the peer was closed by us: that stays the news.
            if (status_.what != NetStatus::What::PeerSilent &&
                status_.what != NetStatus::What::PeerLeft)
                Tell(NetStatus::What::PeerLeft, connected_.address);
            return ExchangeEnd::PeerGone;
        }
        if (status_.what != NetStatus::What::AwaitingPeer)
            Tell(NetStatus::What::AwaitingPeer, connected_.address);
        switch (WaitFor(connection_->Handle(), POLLIN, deadline, watch)) {
            case WaitEnd::Ready:
                break;
            case WaitEnd::TimedOut:
                connection_->disconnect();  // from now on every exchange is empty at once
                status_.what = NetStatus::What::PeerSilent;  // since the silence began
                return ExchangeEnd::PeerGone;
            case WaitEnd::GivenUp:
                Stop();
                return ExchangeEnd::GivenUp;
        }
    }
}

Network::Deadline Network::After(std::chrono::milliseconds limit) {
    return Clock::now() + limit;
}

Network::WaitEnd Network::WaitFor(int handle, short events, Deadline deadline,
                                  WaitWatch& watch) const {
    for (;;) {
        // Rounded up, so that the last slice ends past the deadline instead of spinning to it.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::min(Clock::now(), deadline));
        pollfd entry{handle, events, 0};
        const int ready =
            ::poll(&entry, 1, static_cast<int>(std::min(left, settings_.watchPeriod).count()));
        // An error of the poll itself is left for the socket call that follows to report.
        if (ready > 0 || (ready < 0 && errno != EINTR)) return WaitEnd::Ready;
        if (Clock::now() >= deadline) return WaitEnd::TimedOut;
        if (watch.Check() == WaitVerdict::GiveUp) return WaitEnd::GivenUp;
    }
}

bool Network::Connect(const sf::IpAddress& address, unsigned short port, WaitWatch& watch) {
    // The tries of one held C count their seconds from the first.
    if (status_.what != NetStatus::What::NoServerYet) Tell(NetStatus::What::Connecting, address);
    const sf::Socket::Status status = connection_->connect(address, port);
    // A refused or unanswered connect writes nothing: the client stays alone and tries again in
    // the next frame, which its status tells the player.
    const bool connected = status == sf::Socket::Done ||
                           (status == sf::Socket::NotReady &&
                            WaitFor(connection_->Handle(), POLLOUT, After(settings_.connectLimit),
                                    watch) == WaitEnd::Ready &&
                            connection_->Error() == 0);
    if (connected) {
        Tell(NetStatus::What::Connected, address);
    } else {
        connection_->disconnect();
        status_.what = NetStatus::What::NoServerYet;
    }
    return connected;
}

bool Network::Serve(std::int32_t keyInput, WaitWatch& watch) {
    connection_->disconnect();
    firstRecord_.clear();
    // Only a server waiting for its client listens: a third copy's C is then refused at once
    // instead of waiting in the backlog for a record that never comes.
    const bool listening = listener_.Listen(settings_.port) == sf::Socket::Done;
    if (listening) {
        Tell(NetStatus::What::Serving);
        // Found only while it waits, like its listener.
        beacon_.Open(settings_.port);
    } else {
        failures_.Fail(keyInput,
                       ProgramLine::Of("cannot listen on port " + std::to_string(settings_.port) +
                                       ": " + std::strerror(listener_.Error())));
        Tell(NetStatus::What::CannotListen, sf::IpAddress::None, listener_.Error());
    }
    const bool accepted = listening && AwaitPartner(watch);
    beacon_.Close();
    if (accepted)
        Tell(NetStatus::What::Connected, connection_->getRemoteAddress());
    else if (listening)
        Tell(NetStatus::What::Stopped);
    listener_.close();
    return accepted;
}

bool Network::AwaitPartner(WaitWatch& watch) {
    std::vector<Candidate> candidates;
    std::vector<pollfd> entries;
    Deadline nextCheck = After(settings_.watchPeriod);
    for (;;) {
        TakeArrivals(candidates);
        if (HearCandidates(candidates)) return true;

        entries.assign(1, pollfd{listener_.Handle(), POLLIN, 0});
        for (const Candidate& candidate : candidates)
            entries.push_back(pollfd{candidate.socket->Handle(), POLLIN, 0});
        if (beacon_.Handle() >= 0) entries.push_back(pollfd{beacon_.Handle(), POLLIN, 0});
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            nextCheck - std::min(Clock::now(), nextCheck));
        ::poll(entries.data(), entries.size(), static_cast<int>(left.count()));
        beacon_.Answer();
        // Asked on time however busy the sockets are.
        if (Clock::now() >= nextCheck) {
            if (watch.Check() == WaitVerdict::GiveUp) return false;
            nextCheck = After(settings_.watchPeriod);
        }
    }
}

void Network::TakeArrivals(std::vector<Candidate>& candidates) {
    for (;;) {
        auto socket = std::make_unique<Connection>();
        socket->setBlocking(false);
        if (listener_.accept(*socket) != sf::Socket::Done) return;
        if (candidates.size() == CandidateLimit) candidates.erase(candidates.begin());
        candidates.push_back({std::move(socket), {}});
    }
}

bool Network::HearCandidates(std::vector<Candidate>& candidates) {
    for (auto candidate = candidates.begin(); candidate != candidates.end();) {
        char buffer[ReceiveLimit];
        std::size_t count = 0;
        const sf::Socket::Status status =
            candidate->socket->receive(buffer, ReceiveLimit - candidate->heard.size(), count);
        if (status == sf::Socket::Done) candidate->heard.append(buffer, count);
        // One that sent a record and left before the server looked is gone all the same.
        if (HoldsRecord(candidate->heard) && !candidate->socket->PeerHasLeft()) {
            connection_ = std::move(candidate->socket);
            firstRecord_ = std::move(candidate->heard);
            return true;
        }
        // A live copy's first record is far shorter than a receive can hold.
        const bool noPartner = (status != sf::Socket::Done && status != sf::Socket::NotReady) ||
                               candidate->heard.size() == ReceiveLimit ||
                               HoldsRecord(candidate->heard);
        candidate = noPartner ? candidates.erase(candidate) : candidate + 1;
    }
    return false;
}

void Network::Stop() {
    state_ = NetStopped;
    found_ = sf::IpAddress::None;
    connection_->disconnect();
    Tell(NetStatus::What::Stopped);
}

void Network::Tell(NetStatus::What what, sf::IpAddress address, int error) {
    status_ = NetStatus{what, settings_.port, address, error, Clock::now()};
    if (what == NetStatus::What::Connected || what == NetStatus::What::FoundGame)
        connected_ = status_;
}

}  // namespace ostrelvale
