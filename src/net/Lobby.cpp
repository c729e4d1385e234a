/*
 * Runs a server's wait for its one partner without blocking. Listen starts the wait, and each Poll
 * then reads the held clients, settles the hearings that have run out, accepts newcomers and
 * answers discovery queries, stopping at the first client whose bytes hold a record. Clients move
 * between two bounded lists: places in candidates_, and a short hearing in hearing_ when no place
 * can be had. Each list entry owns its connection, so erasing it drops the client.
 */
#include "net/Lobby.h"

#include <algorithm>
#include <utility>

#include "common/PositionMessage.h"
#include "net/LocalNetworks.h"

namespace ostrelvale {

Lobby::Lobby(const NetSettings& settings, std::unique_ptr<Listener> listening)
    : settings_(settings),
      listener_(listening ? std::move(listening) : std::make_unique<Listener>()) {
    // Every wait is the frame loop's: no socket call may block it.
    listener_->setBlocking(false);
}

bool Lobby::Listen() {
    if (listener_->Listen(settings_.port, settings_.listenAddress) == sf::Socket::Done) return true;
    listener_->close();
    return false;
}

std::vector<sf::IpAddress> Lobby::Addresses() const {
    if (settings_.listenAddress == sf::IpAddress::Any) return LocalAddresses();
    if (settings_.listenAddress == sf::IpAddress::LocalHost) return {};
    return {settings_.listenAddress};
}

bool Lobby::OpenBeacon() {
    return beacon_.Open(settings_.port);
}

std::optional<Lobby::Partner> Lobby::Poll() {
    // Those that came before are heard before any newcomer can take a place of theirs.
    std::optional<Partner> partner = HearAll(candidates_);
    if (!partner) partner = HearAll(hearing_);
    // Runs after the reads above, so a hearing is judged on its latest bytes, and before new
    // arrivals, so the room it frees is there for them.
    if (!partner) EndHearings();
    if (!partner) partner = TakeArrivals();
    if (!partner) beacon_.Answer();
    return partner;
}

// The destructor calls this too, so it must stay harmless on a lobby already closed.
void Lobby::Close() {
    candidates_.clear();
    hearing_.clear();
    beacon_.Close();
    listener_->close();
}

void Lobby::AddHandles(std::vector<Sockets::Watch>& watches) const {
    watches.push_back(Sockets::Watch::Reading(listener_->Handle()));
    for (const std::vector<Candidate>* clients : {&candidates_, &hearing_})
        for (const Candidate& candidate : *clients)
            watches.push_back(Sockets::Watch::Reading(candidate.socket->Handle()));
    if (beacon_.Handle() != Sockets::NoHandle)
        watches.push_back(Sockets::Watch::Reading(beacon_.Handle()));
}

std::optional<Lobby::Partner> Lobby::TakeArrivals() {
    for (;;) {
        Candidate newcomer{std::make_unique<Connection>(), {}, Clock::now()};
        newcomer.socket->setBlocking(false);
        // With nothing left in the queue the non-blocking accept is not Done, which ends the loop.
        if (listener_->accept(*newcomer.socket) != sf::Socket::Done) return std::nullopt;
        switch (Hear(newcomer)) {
            case Hearing::Partner:
                return Partner{std::move(newcomer.socket), std::move(newcomer.heard)};
            case Hearing::Maybe:
                Admit(std::move(newcomer));
                break;
            case Hearing::NoPartner:
                break;
        }
    }
}

std::optional<Lobby::Partner> Lobby::HearAll(std::vector<Candidate>& clients) {
    for (auto candidate = clients.begin(); candidate != clients.end();) {
        switch (Hear(*candidate)) {
            case Hearing::Partner: {
                // The connection and its bytes are moved out first, because the erase destroys the
                // candidate.
                Partner partner{std::move(candidate->socket), std::move(candidate->heard)};
                clients.erase(candidate);
                return partner;
            }
            case Hearing::Maybe:
                ++candidate;
                break;
            case Hearing::NoPartner:
                candidate = clients.erase(candidate);
                break;
        }
    }
    return std::nullopt;
}

Lobby::Hearing Lobby::Hear(Candidate& candidate) {
    char buffer[ReceiveLimit];
    std::size_t count = 0;
    // A client is kept only while it has sent fewer than ReceiveLimit bytes, so there is always
    // room to ask for: after 100 bytes, 28 more.
    const sf::Socket::Status status =
        candidate.socket->receive(buffer, ReceiveLimit - candidate.heard.size(), count);
    if (status == sf::Socket::Done) candidate.heard.append(buffer, count);
    // One that sent a record and left before the server looked is gone all the same.
    if (PositionMessage::HoldsRecord(candidate.heard) && !candidate.socket->PeerHasLeft())
        return Hearing::Partner;
    // A live copy's first bytes begin a record, and its first record is far shorter than a
    // receive can hold.
    const bool beginsRecord =
        PositionMessage::BeginsRecord(candidate.heard) && candidate.heard.size() < ReceiveLimit;
    // NotReady only means nothing new has come; any other failure ends the candidate.
    const bool gone = status != sf::Socket::Done && status != sf::Socket::NotReady;
    return !gone && (candidate.heard.empty() || beginsRecord) ? Hearing::Maybe : Hearing::NoPartner;
}

void Lobby::Admit(Candidate newcomer) {
    if (Place(newcomer)) return;
    if (hearing_.size() < CandidateLimit) hearing_.push_back(std::move(newcomer));
    // else the newcomer is closed
}

// The newcomer is moved from only on true; on false it is intact, and Admit can still put it in
// the hearing list.
bool Lobby::Place(Candidate& newcomer) {
    if (candidates_.size() < CandidateLimit) {
        candidates_.push_back(std::move(newcomer));
        return true;
    }
    // The candidates are in the order they came: the first found has waited longest.
    const Clock::time_point now = Clock::now();
    const auto pastGrace = [now](bool silent) {
        return [now, silent](const Candidate& candidate) {
            return now - candidate.admitted >= CandidateGrace && candidate.heard.empty() == silent;
        };
    };
    auto place = std::find_if(candidates_.begin(), candidates_.end(), pastGrace(true));
    // A silent newcomer can replace only a silent client; one that has sent bytes may also replace
    // a client that has begun a record but not finished it within its grace.
    if (place == candidates_.end() && !newcomer.heard.empty())
        place = std::find_if(candidates_.begin(), candidates_.end(), pastGrace(false));
    if (place == candidates_.end()) return false;
    candidates_.erase(place);
    candidates_.push_back(std::move(newcomer));
    return true;
}

void Lobby::EndHearings() {
    const Clock::time_point now = Clock::now();
    for (auto newcomer = hearing_.begin(); newcomer != hearing_.end();) {
        if (now - newcomer->admitted < HearingTime) {
            ++newcomer;
            continue;
        }
        // The admission time stays that of the accept, so a client placed after a 200 ms hearing
        // has about 800 ms of its grace left.
        Place(*newcomer);  // or it is closed
        newcomer = hearing_.erase(newcomer);
    }
}

}  // namespace ostrelvale
