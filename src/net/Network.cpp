#include "net/Network.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/BuildSettings.h"

namespace ostrelvale {

namespace {

using Clock = std::chrono::steady_clock;

// The watch of the calls made without one.
class Patient : public WaitWatch {
public:
    WaitVerdict Check() override { return WaitVerdict::KeepWaiting; }
};

Patient patient;

}  // namespace

Network::Network(const NetSettings& settings, std::ostream& errors)
    : settings_(settings), failures_(errors), state_(NetStopped) {
    // Every wait is a poll of our own, so that the watch is asked while it lasts.
    listener_.setBlocking(false);
    connection_.setBlocking(false);
}

Network::~Network() {
    listener_.close();
    connection_.disconnect();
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
        if (Connect(watch)) state_ = NetClient;
    } else if (IsKey(keyInput, KeyS)) {
        if (Serve(keyInput, watch)) state_ = NetServer;
    } else if (status_.what != NetStatus::What::Stopped) {
        Tell(NetStatus::What::Stopped);  // no attempt goes on
    }
}

std::string Network::Exchange(const std::string& message, WaitWatch& watch) {
    // A client that left or stayed silent before its first record was no partner (a port
    // scanner, a health check): the server waits on for a live one, as after S.
    while (ExchangeOnce(message, watch) == ExchangeEnd::PeerGone && state_ == NetServer &&
           !heardPeer_) {
        if (!Serve(KeyS, watch)) {
            Stop();
            break;
        }
    }
    return replyText_;
}

Network::ExchangeEnd Network::ExchangeOnce(const std::string& message, WaitWatch& watch) {
    replyText_.clear();
    std::size_t sent = 0;
    // Sent without SIGPIPE: once the peer has gone the send just fails and the game goes on.
    connection_.send(message.data(), message.size(), sent);
    char buffer[ReceiveLimit];
    const Deadline deadline = After(settings_.silenceLimit);
    for (;;) {
        receivedCount_ = 0;
        const sf::Socket::Status status =
            connection_.receive(buffer, sizeof buffer, receivedCount_);
        if (status == sf::Socket::Done) {
            replyText_.append(buffer, receivedCount_);
            heardPeer_ = true;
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
        switch (WaitFor(connection_.Handle(), POLLIN, deadline, watch)) {
            case WaitEnd::Ready:
                break;
            case WaitEnd::TimedOut:
                connection_.disconnect();  // from now on every exchange is empty at once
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

bool Network::Connect(WaitWatch& watch) {
    // The tries of one held C count their seconds from the first.
    if (status_.what != NetStatus::What::NoServerYet)
        Tell(NetStatus::What::Connecting, settings_.serverAddress);
    const sf::Socket::Status status = connection_.connect(settings_.serverAddress, settings_.port);
    if (status == sf::Socket::Done) {
        Tell(NetStatus::What::Connected, settings_.serverAddress);
        return true;
    }
    // A refused or unanswered connect writes nothing: the client stays alone and tries again in
    // the next frame, which its status tells the player.
    const bool connected = status == sf::Socket::NotReady &&
                           WaitFor(connection_.Handle(), POLLOUT, After(settings_.connectLimit),
                                   watch) == WaitEnd::Ready &&
                           connection_.Error() == 0;
    if (connected) {
        Tell(NetStatus::What::Connected, settings_.serverAddress);
    } else {
        connection_.disconnect();
        status_.what = NetStatus::What::NoServerYet;
    }
    return connected;
}

bool Network::Serve(std::int32_t keyInput, WaitWatch& watch) {
    connection_.disconnect();
    // Only a server waiting for its client listens: a third copy's C is then refused at once
    // instead of waiting in the backlog for a record that never comes.
    const bool listening = listener_.Listen(settings_.port) == sf::Socket::Done;
    if (!listening) {
        failures_.Fail(keyInput, std::string(BuildSettings::ProgramName) +
                                     ": cannot listen on port " + std::to_string(settings_.port) +
                                     ": " + std::strerror(listener_.Error()));
        Tell(NetStatus::What::CannotListen, sf::IpAddress::None, listener_.Error());
    } else {
        Tell(NetStatus::What::Serving);
    }
    const bool accepted = listening && Accept(watch);
    if (accepted)
        Tell(NetStatus::What::Connected, connection_.getRemoteAddress());
    else if (listening)
        Tell(NetStatus::What::Stopped);
    listener_.close();
    heardPeer_ = false;
    return accepted;
}

bool Network::Accept(WaitWatch& watch) {
    for (;;) {
        const sf::Socket::Status status = listener_.accept(connection_);
        if (status == sf::Socket::Done) {
            if (!connection_.PeerHasLeft()) return true;
            connection_.disconnect();  // a client that came and went before its first record
            continue;
        }
        if (status != sf::Socket::NotReady) return false;
        if (WaitFor(listener_.Handle(), POLLIN, Deadline::max(), watch) == WaitEnd::GivenUp)
            return false;
    }
}

void Network::Stop() {
    state_ = NetStopped;
    connection_.disconnect();
    Tell(NetStatus::What::Stopped);
}

void Network::Tell(NetStatus::What what, sf::IpAddress address, int error) {
    status_ = NetStatus{what, settings_.port, address, error, Clock::now()};
    if (what == NetStatus::What::Connected) connected_ = status_;
}

}  // namespace ostrelvale
