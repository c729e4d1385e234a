#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/PositionMessage.h"
#include "common/RecordStream.h"
#include "net/Connection.h"
#include "net/FailureReport.h"
#include "net/Finder.h"
#include "net/HomeRouter.h"
#include "net/Lobby.h"
#include "net/NetSettings.h"
#include "net/NetStatus.h"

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
// server, C a connect to it as the client, A stops; each exchange sends the record and starts a
// wait for the peer's, which keeps two copies in lockstep. A connect gives up after the connect
// limit, an exchange after the silence limit; a wait given up stops the copy as A does. Only a
// server waiting for its client listens, so a third copy's C is refused at once while two play.
// Two copies of ours play at their own pace instead: each marks its records in the first second
// of a connection (unless NetSettings::lockstep), and once it has seen the partner's mark its
// exchanges no longer wait, each poll handing out the partner's records that came whole. A
// partner that never marks, as any peer that speaks only the plain records, gets exact lockstep
// and, from the second second on, records without the mark.
// A listen that fails (a busy port) is said on the error stream, with its reason, once for as
// long as the player holds S; the attempt itself goes on in every frame. A connect that fails
// says nothing there and is tried again in the next frame. What it is doing, or what last
// happened to it, is its status, for the window to say.
// While a server that may be found (NetSettings::answerQueries) waits, it also answers
// discovery queries at its port number; a client that may find its server
// (NetSettings::findServer) looks for one on the local networks for as long as nothing answers
// at its address.
// A client is a partner only once it has sent a record (Lobby).
// With NetSettings::internet, a server also asks the home router it is given to forward its port
// to this computer, beside the frames, while it waits and while its partner plays; the forwarding
// is let go when the wait is given up, when the connection ends and when the Network ends. The
// router outlives the Network, so that a new phase neither waits for it nor searches for it
// again. What the router did is said once on the error stream and in the waiting status.
class Network {
public:
    static constexpr std::size_t ReceiveLimit = 128;
    // How long a copy marks its records after a connection begins.
    static constexpr std::chrono::seconds MarkTime{1};

    // The router, when given, must outlive the Network.
    explicit Network(const NetSettings& settings = NetSettings{}, std::ostream& errors = std::cerr,
                     HomeRouter* router = nullptr);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // The frame's key, between waits: may start one.
    void HandleKey(std::int32_t keyInput);
    bool IsConnected() const { return state_ == NetClient || state_ == NetServer; }
    // Whether, connected, it knows the partner has gone: it left or stayed silent past the
    // limit. The state stays connected until A, with nobody there.
    bool PartnerGone() const {
        return IsConnected() && (status_.what == NetStatus::What::PeerLeft ||
                                 status_.what == NetStatus::What::PeerSilent);
    }
    // Sends the message as it stands, marked in the connection's first second, and starts the
    // wait for the peer's reply (up to 128 bytes, as one receive delivers them), which a poll
    // hands out. Once the peer has gone or stayed silent past the limit, which closes the
    // connection, the reply is empty at once; the state stays connected until A. At its own
    // pace, nothing waits: the partner's records come with every poll.
    void Exchange(const std::string& message);
    // Whether the copy plays at its own pace with its partner.
    bool AtOwnPace() const { return atOwnPace_; }
    // Goes on with the wait under way, if any, without blocking.
    Arrivals Poll();
    bool Waiting() const { return wait_ != Wait::None; }
    // Ends the wait under way as the player asked: the copy stops as after A, and an exchange's
    // reply is never handed out.
    void GiveUp();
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

    Arrivals PollReply();
    // At its own pace: takes what has come, without waiting.
    Arrivals PollRecords();
    // A connection has begun.
    void Began();
    // The partner's bytes as the lockstep reads them: also read as a stream of our records,
    // whose mark takes the copy to its own pace.
    void Heard(std::string_view bytes);
    // The partner has gone or was let go: from now on every exchange is empty at once.
    Arrivals Gone(NetStatus::What what);
    // The exchange's wait is over: its reply, as the last receive left it.
    Arrivals Replied();

    void Stop();
    // Takes the home router's news; said while the server waits.
    void HearRouter();
    // What a client says while nobody answers at its address.
    NetStatus::What Unanswered() const;
    void Tell(NetStatus::What what, sf::IpAddress address = sf::IpAddress::None, int error = 0);
    // News that began before now: a silence, from the partner's last bytes; a wait that goes on.
    void TellSince(NetStatus::What what, sf::IpAddress address, Clock::time_point since);

    NetSettings settings_;
    std::ostream& errors_;
    FailureReport failures_;
    NetState state_;
    std::string replyText_;
    std::size_t receivedCount_ = 0;
    Lobby lobby_;
    // The partner's: held by pointer, so that the connection a lobby or a finder made becomes it.
    std::unique_ptr<Connection> connection_;
    // What the partner sent before it was the partner: the next receive delivers it.
    std::string unread_;
    // Everything the partner sends is also read as a stream of our records, so that once its
    // mark has come the copy goes on from where the stream stands.
    RecordStream stream_;
    Clock::time_point began_;  // the connection
    Clock::time_point heard_;  // the partner's last bytes, at its own pace
    bool atOwnPace_ = false;
    Wait wait_ = Wait::None;
    Clock::time_point deadline_;  // of an exchange
    Finder finder_;
    HomeRouter* router_;  // asked only with NetSettings::internet
    NetStatus status_;
    NetStatus connected_;  // what the status goes back to once the peer's record has come
};

}  // namespace ostrelvale
