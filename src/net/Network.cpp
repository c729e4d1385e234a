#include "net/Network.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/GameKeys.h"
#include "common/Phrasebook.h"
#include "common/PositionMessage.h"
#include "common/ProgramLine.h"

namespace ostrelvale {

Network::Network(const NetSettings& settings, std::ostream& errors, HomeRouter* router)
    : settings_(settings),
      errors_(errors),
      failures_(errors),
      state_(NetStopped),
      lobby_(settings),
      connection_(std::make_unique<Connection>()),
      finder_(settings),
      router_(settings.internet ? router : nullptr) {
    // Every wait is the frame loop's: no socket call may block it.
    connection_->setBlocking(false);
}

Network::~Network() {
    // Removed beside the frames: the next phase does not wait for the router.
    if (router_) router_->LetGo();
    connection_->disconnect();
}

void Network::HandleKey(std::int32_t keyInput) {
    failures_.Hear(keyInput);
    if (IsConnected()) {
        if (IsKey(keyInput, GameKeys::Stop.code)) Stop();
        return;
    }
    if (IsKey(keyInput, GameKeys::Join.code)) {
        // The client never listens itself: with no server around, its own listener would be
        // the one on the port and it would connect to itself. Releasing the port also lets
        // the other copy become the server.
        lobby_.Close();
        Join();
    } else {
        finder_.StopSearch();
        if (IsKey(keyInput, GameKeys::Serve.code)) {
            Serve(keyInput);
        } else if (status_.what != NetStatus::What::Stopped) {
            Tell(NetStatus::What::Stopped);  // no attempt goes on
        }
    }
}

Arrivals Network::Poll() {
    HearRouter();
    switch (wait_) {
        case Wait::None:
            if (atOwnPace_) return PollRecords();
            break;
        case Wait::Accept:
            PollAccept();
            break;
        case Wait::Connect:
            PollConnect();
            break;
        case Wait::Reply: {
            if (finder_.ProbationOver()) return LeaveFound();
            Arrivals news = PollReply();
            if (news.reply && !news.reply->empty()) finder_.Heard();
            return news;
        }
    }
    return Arrivals{Waiting(), std::nullopt, {}};
}

void Network::GiveUp() {
    switch (wait_) {
        case Wait::None:
            break;
        case Wait::Accept:
            EndServe(false);
            break;
        case Wait::Connect:
            wait_ = Wait::None;
            finder_.Abort();
            status_.what = Unanswered();
            break;
        case Wait::Reply:
            wait_ = Wait::None;
            Stop();
            break;
    }
}

void Network::Sleep(std::chrono::milliseconds most) const {
    std::vector<pollfd> entries;
    Clock::duration limit = most;
    switch (wait_) {
        case Wait::None:
            return;
        case Wait::Accept:
            lobby_.AddHandles(entries);
            if (router_ && router_->WakeHandle() >= 0)
                entries.push_back(pollfd{router_->WakeHandle(), POLLIN, 0});
            if (const auto silence = router_ ? router_->SilenceNews() : std::nullopt)
                limit = std::min(limit, *silence - std::min(Clock::now(), *silence));
            break;
        case Wait::Connect:
            entries.push_back(pollfd{finder_.Handle(), POLLOUT, 0});
            limit =
                std::min(limit, finder_.Deadline() - std::min(Clock::now(), finder_.Deadline()));
            break;
        case Wait::Reply:
            entries.push_back(pollfd{connection_->Handle(), POLLIN, 0});
            limit = std::min(limit, deadline_ - std::min(Clock::now(), deadline_));
            break;
    }
    // Rounded up, so that a wait never wakes just short of its deadline and spins to it.
    ::poll(entries.data(), entries.size(),
           static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(limit).count()));
}

void Network::Join() {
    Connect(Finder::Target{settings_.serverAddress, settings_.port, false});
}

void Network::Connect(const Finder::Target& target) {
    if (target.found) {
        Tell(NetStatus::What::Joining, target.address);
        status_.port = target.port;
    } else if (status_.what != Unanswered()) {
        // The tries of one held C count their seconds from the first.
        Tell(NetStatus::What::Connecting, target.address);
    }
    Went(finder_.Connect(target));
}

void Network::PollConnect() {
    Went(finder_.Poll());
}

void Network::Went(Finder::Step step) {
    wait_ = step == Finder::Step::Waiting ? Wait::Connect : Wait::None;
    if (step == Finder::Step::Connected) Joined();
    if (step == Finder::Step::Failed) ConnectFailed();
}

void Network::Joined() {
    const Finder::Target& target = finder_.Current();
    Tell(NetStatus::What::Connected, target.address);
    if (target.found) Tell(NetStatus::What::FoundGame, target.address);
    connection_ = finder_.Take();
    state_ = NetClient;
    Began();
}

Arrivals Network::LeaveFound() {
    finder_.Leave();
    wait_ = Wait::None;
    state_ = NetStopped;
    connection_->Abort();
    status_ = NetStatus{Unanswered(), settings_.port, settings_.serverAddress, 0, Clock::now()};
    // The search goes on at once, as C asked.
    Join();
    return Arrivals{Waiting(), std::nullopt, {}};
}

void Network::ConnectFailed() {
    // A refused or unanswered connect writes nothing: the client stays alone and tries again in
    // the next frame, which its status tells the player.
    status_.what = Unanswered();
    status_.address = settings_.serverAddress;
    status_.port = settings_.port;
    if (const std::optional<Finder::Target> found = finder_.NextFound()) Connect(*found);
}

void Network::Serve(std::int32_t keyInput) {
    connection_->disconnect();
    unread_.clear();
    // Only a server waiting for its client listens: a third copy's C is then refused at once
    // instead of waiting in the backlog for a record that never comes.
    if (!lobby_.Listen()) {
        failures_.Fail(keyInput,
                       ProgramLine::Of(Phrasebook::ErrorLine(
                           Problem::CannotListen,
                           {std::to_string(settings_.port), std::strerror(lobby_.ListenError())})));
        Tell(NetStatus::What::CannotListen, sf::IpAddress::None, lobby_.ListenError());
        return;
    }
    Tell(NetStatus::What::Serving);
    if (router_) router_->Ask();
    // Found only while it waits, like its listener, and only when asked to be.
    if (settings_.answerQueries && !lobby_.OpenBeacon())
        failures_.Fail(keyInput,
                       ProgramLine::Of(Phrasebook::ErrorLine(
                           Problem::CannotAnswer,
                           {std::to_string(settings_.port), std::strerror(lobby_.BeaconError())})));
    wait_ = Wait::Accept;
}

void Network::PollAccept() {
    std::optional<Lobby::Partner> partner = lobby_.Poll();
    if (!partner) return;
    // Its bytes so far are the reply of the first exchange.
    connection_ = std::move(partner->socket);
    unread_ = std::move(partner->heard);
    EndServe(true);
}

void Network::EndServe(bool accepted) {
    wait_ = Wait::None;
    lobby_.Close();
    if (accepted) {
        Tell(NetStatus::What::Connected, connection_->getRemoteAddress());
        state_ = NetServer;
        Began();
    } else {
        Tell(NetStatus::What::Stopped);
    }
}

void Network::Began() {
    began_ = Clock::now();
    stream_.Clear();
    atOwnPace_ = false;
}

void Network::Exchange(const std::string& message) {
    replyText_.clear();
    const Clock::time_point now = Clock::now();
    std::string record = message;
    if (!settings_.lockstep && now - began_ < MarkTime) record += PositionMessage::FreeMark;
    std::size_t sent = 0;
    // Sent without SIGPIPE: once the peer has gone the send just fails and the game goes on.
    connection_->send(record.data(), record.size(), sent);
    if (atOwnPace_) return;
    wait_ = Wait::Reply;
    deadline_ = now + settings_.silenceLimit;
}

void Network::Heard(std::string_view bytes) {
    if (settings_.lockstep) return;
    stream_.Push(bytes);
    // The lockstep applies these bytes as its reply: the stream only keeps its place.
    stream_.Take();
    if (!stream_.Marked()) return;
    atOwnPace_ = true;
    heard_ = Clock::now();
    Tell(NetStatus::What::FullPace, connected_.address);
}

Arrivals Network::PollRecords() {
    // Bounded, so that a partner that floods the connection still lets the frame go on.
    constexpr int MostReceives = 64;
    for (int receive = 0; receive < MostReceives; ++receive) {
        char buffer[ReceiveLimit];
        std::size_t count = 0;
        const sf::Socket::Status status = connection_->receive(buffer, sizeof buffer, count);
        if (status == sf::Socket::NotReady) break;
        if (status != sf::Socket::Done) return Gone(NetStatus::What::PeerLeft);
        stream_.Push(std::string_view(buffer, count));
        heard_ = Clock::now();
    }
    if (Clock::now() - heard_ >= settings_.silenceLimit) return Gone(NetStatus::What::PeerSilent);
    return Arrivals{false, std::nullopt, stream_.Take()};
}

Arrivals Network::Gone(NetStatus::What what) {
    atOwnPace_ = false;
    if (what == NetStatus::What::PeerSilent) {
        connection_->disconnect();  // from now on every exchange is empty at once
        // The silence began with the last bytes.
        TellSince(NetStatus::What::PeerSilent, connected_.address, heard_);
    } else {
        Tell(NetStatus::What::PeerLeft, connected_.address);
    }
    // The records that came before the end are the partner's last.
    return Arrivals{false, std::string(), stream_.Take()};
}

Arrivals Network::PollReply() {
    if (!unread_.empty()) {
        // Sent while the server waited: what this receive would have delivered.
        replyText_.swap(unread_);
        unread_.clear();
        receivedCount_ = replyText_.size();
        Heard(replyText_);
        return Replied();
    }
    char buffer[ReceiveLimit];
    receivedCount_ = 0;
    const sf::Socket::Status status = connection_->receive(buffer, sizeof buffer, receivedCount_);
    if (status == sf::Socket::Done) {
        replyText_.append(buffer, receivedCount_);
        if (status_.what == NetStatus::What::AwaitingPeer) status_ = connected_;
        Heard(replyText_);
        return Replied();
    }
    if (status != sf::Socket::NotReady) {
        // Once silent, the peer was closed by us: that stays the news.
        if (status_.what != NetStatus::What::PeerSilent &&
            status_.what != NetStatus::What::PeerLeft)
            Tell(NetStatus::What::PeerLeft, connected_.address);
        return Replied();
    }
    if (status_.what != NetStatus::What::AwaitingPeer)
        Tell(NetStatus::What::AwaitingPeer, connected_.address);
    if (Clock::now() >= deadline_) {
        connection_->disconnect();  // from now on every exchange is empty at once
        // The silence began with the wait.
        TellSince(NetStatus::What::PeerSilent, connected_.address, status_.since);
        return Replied();
    }
    return Arrivals{true, std::nullopt, {}};
}

Arrivals Network::Replied() {
    wait_ = Wait::None;
    return Arrivals{false, replyText_, {}};
}

void Network::Stop() {
    state_ = NetStopped;
    atOwnPace_ = false;
    connection_->disconnect();
    Tell(NetStatus::What::Stopped);
}

void Network::HearRouter() {
    if (!router_) return;
    const std::optional<HomeRouter::News> news = router_->Hear();
    if (!news || wait_ != Wait::Accept) return;
    ProgramLine::Write(errors_, news->line);
    // The wait goes on: its seconds count from the S that began it.
    TellSince(news->what, news->address, status_.since);
    status_.port = news->port;
}

void Network::TellSince(NetStatus::What what, sf::IpAddress address, Clock::time_point since) {
    Tell(what, address);
    status_.since = since;
}

NetStatus::What Network::Unanswered() const {
    return settings_.findServer ? NetStatus::What::Searching : NetStatus::What::NoServerYet;
}

void Network::Tell(NetStatus::What what, sf::IpAddress address, int error) {
    status_ = NetStatus{what, settings_.port, address, error, Clock::now()};
    // The forwarding lasts while the server waits and while its partner plays.
    if (what == NetStatus::What::Stopped || what == NetStatus::What::PeerLeft ||
        what == NetStatus::What::PeerSilent)
        if (router_) router_->LetGo();
    if (what == NetStatus::What::Connected || what == NetStatus::What::FoundGame)
        connected_ = status_;
}

}  // namespace ostrelvale
