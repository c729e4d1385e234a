#include "net/Network.h"

#include <algorithm>
#include <utility>

#include "common/GameKeys.h"
#include "common/PositionMessage.h"
#include "net/Sockets.h"

namespace ostrelvale {

Facts Network::PortFailure(int error) const {
    Facts facts;
    facts.port = std::to_string(settings_.port);
    facts.reason = Sockets::ErrorText(error);
    return facts;
}

Network::Network(const NetSettings& settings, NetworkRun* run)
    : settings_(settings),
      server_{settings.serverAddress, settings.port, settings.serverName},
      notices_(run && run->notices ? *run->notices : unheard_),
      failures_(notices_),
      state_(NetStopped),
      lobby_(settings, run ? std::move(run->listener) : nullptr),
      finder_(settings),
      link_(settings),
      router_(settings.internet && run ? run->router : nullptr) {}

Network::~Network() {
    // Removed beside the frames: the next phase does not wait for the router.
    if (router_) router_->LetGo();
    link_.Close();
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
            if (link_.AtOwnPace()) return PollRecords();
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
    std::vector<Sockets::Watch> watches;
    Clock::duration limit = most;
    switch (wait_) {
        case Wait::None:
            return;
        case Wait::Accept:
            lobby_.AddHandles(watches);
            if (router_ && router_->WakeHandle() != Sockets::NoHandle)
                watches.push_back(Sockets::Watch::Reading(router_->WakeHandle()));
            if (const auto silence = router_ ? router_->SilenceNews() : std::nullopt)
                limit = std::min(limit, *silence - std::min(Clock::now(), *silence));
            break;
        case Wait::Connect:
            watches.push_back(Sockets::Watch::Writing(finder_.Handle()));
            limit =
                std::min(limit, finder_.Deadline() - std::min(Clock::now(), finder_.Deadline()));
            break;
        case Wait::Reply:
            // Woken too when the socket can take what the last record left unsent.
            watches.push_back(Sockets::Watch{link_.Handle(), true, link_.Unsent()});
            limit = std::min(limit, link_.Deadline() - std::min(Clock::now(), link_.Deadline()));
            break;
    }
    // Rounded up, so that a wait never wakes just short of its deadline and spins to it.
    Sockets::Wait(watches, std::chrono::ceil<std::chrono::milliseconds>(limit));
}

void Network::Join() {
    Connect(Finder::Target{server_.address, server_.port, false});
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
    link_.Begin(finder_.Take());
    state_ = NetClient;
}

Arrivals Network::LeaveFound() {
    finder_.Leave();
    wait_ = Wait::None;
    state_ = NetStopped;
    link_.Abort();
    status_ =
        NetStatus{Unanswered(), server_.port, server_.address, 0, Clock::now(), {}, server_.name};
    // The search goes on at once, as C asked.
    Join();
    return Arrivals{Waiting(), std::nullopt, {}};
}

void Network::ConnectFailed() {
    // A refused or unanswered connect writes nothing: the client stays alone and tries again in
    // the next frame, which its status tells the player.
    status_.what = Unanswered();
    status_.address = server_.address;
    status_.host = server_.name;
    status_.port = server_.port;
    if (const std::optional<Finder::Target> found = finder_.NextFound()) Connect(*found);
}

void Network::Serve(std::int32_t keyInput) {
    link_.Close();
    // Only a server waiting for its client listens: a third copy's C is then refused at once
    // instead of waiting in the backlog for a record that never comes.
    if (!lobby_.Listen()) {
        failures_.Fail(keyInput, Notice::CannotListen, PortFailure(lobby_.ListenError()));
        Tell(NetStatus::What::CannotListen, sf::IpAddress::None, lobby_.ListenError());
        return;
    }
    Tell(NetStatus::What::Serving);
    status_.addresses = lobby_.Addresses();
    if (router_) router_->Ask();
    // Found only while it waits, like its listener, and only when asked to be.
    if (settings_.answerQueries && !lobby_.OpenBeacon())
        failures_.Fail(keyInput, Notice::CannotAnswer, PortFailure(lobby_.BeaconError()));
    wait_ = Wait::Accept;
}

void Network::PollAccept() {
    std::optional<Lobby::Partner> partner = lobby_.Poll();
    if (!partner) return;
    // Its bytes so far are the reply of the first exchange.
    link_.Begin(std::move(partner->socket), std::move(partner->heard));
    EndServe(true);
}

void Network::EndServe(bool accepted) {
    wait_ = Wait::None;
    lobby_.Close();
    if (accepted) {
        Tell(NetStatus::What::Connected, link_.RemoteAddress());
        state_ = NetServer;
    } else {
        Tell(NetStatus::What::Stopped);
    }
}

void Network::Exchange(const std::string& message) {
    link_.Send(message);
    if (!link_.AtOwnPace()) wait_ = Wait::Reply;
}

Arrivals Network::PollRecords() {
    Link::Heard heard = link_.PollRecords();
    std::optional<std::string> reply;
    if (heard.what == Link::Heard::What::Left) {
        Tell(NetStatus::What::PeerLeft, connected_.address);
        reply.emplace();
    } else if (heard.what == Link::Heard::What::Silent) {
        TellSince(NetStatus::What::PeerSilent, connected_.address, heard.since);
        reply.emplace();
    } else if (heard.what == Link::Heard::What::Broken) {
        Tell(NetStatus::What::NotOurGame, connected_.address);
        notices_.Put(Notice::NotOurGame);
        reply.emplace();
    }
    return Arrivals{false, std::move(reply), std::move(heard.records)};
}

Arrivals Network::PollReply() {
    Link::Heard heard = link_.PollReply();
    using What = Link::Heard::What;
    if ((heard.what == What::Waiting || heard.what == What::Silent) &&
        status_.what != NetStatus::What::AwaitingPeer)
        Tell(NetStatus::What::AwaitingPeer, connected_.address);
    switch (heard.what) {
        case What::Waiting:
            return Arrivals{true, std::nullopt, {}};
        case What::Silent:
            // The silence began with the wait.
            TellSince(NetStatus::What::PeerSilent, connected_.address, status_.since);
            break;
        case What::Left:
        case What::Broken:  // a lockstep reply is read whatever it holds: never broken
            // Once let go, the peer was closed by us: that stays the news.
            if (!Ends(status_.what)) Tell(NetStatus::What::PeerLeft, connected_.address);
            break;
        case What::Reply:
            if (status_.what == NetStatus::What::AwaitingPeer) status_ = connected_;
            if (heard.agreed) Tell(NetStatus::What::FullPace, connected_.address);
            break;
    }
    wait_ = Wait::None;
    if (heard.agreed) return Arrivals{false, std::nullopt, std::move(heard.records)};
    return Arrivals{false, std::move(heard.reply), {}};
}

void Network::Stop() {
    state_ = NetStopped;
    link_.Close();
    Tell(NetStatus::What::Stopped);
}

void Network::HearRouter() {
    if (!router_) return;
    const std::optional<HomeRouter::News> news = router_->Hear();
    if (!news || wait_ != Wait::Accept) return;
    notices_.Put(news->what, news->facts);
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
    if (address == server_.address) status_.host = server_.name;
    // The forwarding lasts while the server waits and while its partner plays.
    if ((what == NetStatus::What::Stopped || Ends(what)) && router_) router_->LetGo();
    if (what == NetStatus::What::Connected || what == NetStatus::What::FoundGame)
        connected_ = status_;
}

}  // namespace ostrelvale
