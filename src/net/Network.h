#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/NoticeQueue.h"
#include "common/PositionMessage.h"
#include "net/FailureReport.h"
#include "net/Finder.h"
#include "net/HomeRouter.h"
#include "net/Link.h"
#include "net/Lobby.h"
#include "net/NetSettings.h"
#include "net/NetStatus.h"
#include "net/NetworkRun.h"

namespace ostrelvale {

using NetState = char;
constexpr NetState NetStopped = 'a';
constexpr NetState NetClient = 'c';
constexpr NetState NetServer = 's';

// What a poll of the connection found.
struct Arrivals {
    // A wait goes on: the accept after S, the connect after C or the partner's record.
    bool waiting = false;
    // The reply of the exchange, once its wait has ended: what one receive delivered, empty
    // when the peer has gone. None while waiting, when no exchange was under way, when the
    // wait was given up, and while the copy plays at its own pace.
    std::optional<std::string> reply;
    // While the copy plays at its own pace: the partner's records that came whole since the
    // last poll, in order.
    std::vector<PositionMessage> records;
};

// The two-player connection over TCP, which never blocks: whoever runs the frames asks it what
// has arrived and sleeps on its sockets between. S starts a wait for the other copy as the
// server (Lobby), C a connect to it as the client (Finder), A stops; each exchange goes over the
// partner's link (Link), in lockstep or, between two copies of ours, each at its own pace. A
// wait given up stops the copy as A does. Only a server waiting for its client listens, so a
// third copy's C is refused at once while two play.
// A listen that fails (a busy port) is a notice, with its reason, once for as long as the player
// holds S; the attempt itself goes on in every frame. A connect that fails is none, and is tried
// again in the next frame. What it is doing, or what last happened to it, is its status, for the
// window to say.
// With NetSettings::internet, a server also asks the home router it is given to forward its port
// to this computer, beside the frames, while it waits and while its partner plays; the forwarding
// is let go when the wait is given up, when the connection ends and when the Network ends. The
// router outlives the Network, so that a new phase neither waits for it nor searches for it
// again. What the router did is a notice, and the waiting status.
class Network {
public:
    // What goes wrong, and what the router did, is put in the run's notices; its router is
    // asked for the port; its listener, when it has one, is taken for the first wait. What the
    // run shares must outlive the Network.
    explicit Network(const NetSettings& settings = NetSettings{}, NetworkRun* run = nullptr);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // The frame's key, between waits: may start one.
    void HandleKey(std::int32_t keyInput);
    // From now on C joins the server at the address and port, which the player named so (a host
    // name, or empty for the number).
    void JoinAt(const sf::IpAddress& address, unsigned short port, const std::string& name) {
        server_ = Server{address, port, name};
    }
    bool IsConnected() const { return state_ == NetClient || state_ == NetServer; }
    // Whether, connected, it knows the partner has gone: it left, spoke no game of ours, or
    // stayed silent past the limit. The state stays connected until A, with nobody there.
    bool PartnerGone() const { return IsConnected() && Ends(status_.what); }
    // Sends the message as it stands, marked in the connection's first second, and starts the
    // wait for the peer's reply (up to 128 bytes, as one receive delivers them), which a poll
    // hands out. Once the peer has gone or stayed silent past the limit, which closes the
    // connection, the reply is empty at once; the state stays connected until A. At its own
    // pace, nothing waits: the partner's records come with every poll.
    void Exchange(const std::string& message);
    // Whether the copy plays at its own pace with its partner.
    bool AtOwnPace() const { return link_.AtOwnPace(); }
    // Goes on with the wait under way, if any, without blocking.
    Arrivals Poll();
    bool Waiting() const { return wait_ != Wait::None; }
    // Ends the wait under way as the player asked: the copy stops as after A, and an exchange's
    // reply is never handed out.
    void GiveUp();
    // How long a frame held by a wait sleeps on the connection at most between two looks at the
    // player, so that a close or A is heard at once.
    static constexpr std::chrono::milliseconds LookPeriod{50};
    // Sleeps until a socket of the wait under way has something for a poll, its time limit has
    // come, or `most` has passed; returns at once when nothing waits.
    void Sleep(std::chrono::milliseconds most) const;

    NetState State() const { return state_; }
    // What it is doing or waiting for, or what last happened to it.
    const NetStatus& Status() const { return status_; }

private:
    enum class Wait { None, Accept, Connect, Reply };
    using Clock = std::chrono::steady_clock;

    // Connects to the server address, or else to a server found on the local network.
    void Join();
    void Connect(const Finder::Target& target);
    void PollConnect();
    // Where a connect went: on, through or nowhere.
    void Went(Finder::Step step);
    void Joined();
    // Leaves the found server that sent no record in time, and joins again.
    Arrivals LeaveFound();
    void ConnectFailed();

    // Listens, and waits for the first client to send a record; keyInput is the key that asked
    // for it, for a failure's report.
    void Serve(std::int32_t keyInput);
    void PollAccept();
    // Stops listening and answering, with the partner or without.
    void EndServe(bool accepted);

    // In lockstep: the reply to the exchange, when it has come.
    Arrivals PollReply();
    // At its own pace: takes what has come, without waiting.
    Arrivals PollRecords();

    void Stop();
    // Takes the home router's news; said while the server waits.
    void HearRouter();
    // The facts of a port that cannot be had, for the system's error number.
    Facts PortFailure(int error) const;
    // Whether the news is the partner's end: it left, stayed silent or spoke no game of ours.
    static bool Ends(NetStatus::What what) {
        return what == NetStatus::What::PeerLeft || what == NetStatus::What::PeerSilent ||
               what == NetStatus::What::NotOurGame;
    }
    // What a client says while nobody answers at its address.
    NetStatus::What Unanswered() const;
    void Tell(NetStatus::What what, sf::IpAddress address = sf::IpAddress::None, int error = 0);
    // News that began before now: a silence, from the partner's last bytes; a wait that goes on.
    void TellSince(NetStatus::What what, sf::IpAddress address, Clock::time_point since);

    // The server C joins, and how the player named it.
    struct Server {
        sf::IpAddress address;
        unsigned short port;
        std::string name;
    };

    NetSettings settings_;
    Server server_;
    NoticeQueue unheard_;  // where the notices go when nobody was given to hear them
    NoticeQueue& notices_;
    FailureReport failures_;
    NetState state_;
    Wait wait_ = Wait::None;
    Lobby lobby_;
    Finder finder_;
    Link link_;
    HomeRouter* router_;  // asked only with NetSettings::internet
    NetStatus status_;
    NetStatus connected_;  // what the status goes back to once the peer's record has come
};

}  // namespace ostrelvale
