#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/PositionMessage.h"
#include "common/RecordStream.h"
#include "net/Connection.h"
#include "net/NetSettings.h"

namespace ostrelvale {

// The connection to the partner and how its records come. In lockstep each exchange sends the
// record and waits for the partner's reply, as one receive delivers it (up to ReceiveLimit
// bytes), for at most the silence limit. Two copies of ours that offer their own pace
// (NetSettings::ownPace) leave lockstep for it: each marks its records in the first MarkTime of
// a connection, and once the partner's mark has come nothing waits any more: each poll hands out
// the partner's records that came whole, read as a stream however the network cut them. A partner
// that never marks, as any peer that speaks only the plain records, gets exact lockstep and, from
// the second second on, records without the mark.
class Link {
public:
    static constexpr std::size_t ReceiveLimit = 128;
    static constexpr std::chrono::seconds MarkTime{1};
    // At its own pace, a partner that reads nothing lets this much wait at most: the records
    // beyond are left out whole, as later places stand for them, never in part.
    static constexpr std::size_t UnsentLimit = 16 * 1024;
    using Clock = std::chrono::steady_clock;

    // What a poll of the link found.
    struct Heard {
        enum class What {
            Waiting,  // for the partner's reply, within the silence limit
            Reply,    // the reply came, or at the link's own pace the records that did
            Left,     // the partner closed
            Silent,   // the partner sent nothing for the silence limit, and was let go
            Broken,   // at its own pace, bytes no copy of ours writes came, and it was let go
        };
        What what = What::Waiting;
        std::string reply;                     // in lockstep: what one receive delivered
        std::vector<PositionMessage> records;  // at its own pace, the last ones at the end too
        // The reply held the partner's mark: the link is at its own pace from now on, and the
        // reply's records are in records, each of them.
        bool agreed = false;
        Clock::time_point since;  // Silent at its own pace: the partner's last bytes
    };

    explicit Link(const NetSettings& settings);

    // A connection has begun on the socket; unread is what the partner sent before it was the
    // partner, which the first receive delivers.
    void Begin(std::unique_ptr<Connection> socket, std::string unread = {});
    // Sends the record as it stands, marked in the connection's first MarkTime; in lockstep the
    // reply is waited for from now on. What the socket does not take at once goes first at the
    // next chance, the next send or poll, so records never lose bytes nor fuse with another's
    // remains. Sent without SIGPIPE: once the peer has gone the send just fails and the game
    // goes on.
    void Send(const std::string& record);
    // Whether bytes of records wait for the socket to take them.
    bool Unsent() const { return !unsent_.empty(); }
    // In lockstep, the reply to the last Send; once the partner has gone or was let go, an empty
    // reply at once.
    Heard PollReply();
    // At its own pace, the partner's records that came whole since the last poll.
    Heard PollRecords();
    bool AtOwnPace() const { return atOwnPace_; }
    // From now on every exchange is empty at once, in lockstep.
    void Close();
    // Closed without a wait in TIME_WAIT.
    void Abort() { socket_->Abort(); }

    sf::SocketHandle Handle() const { return socket_->Handle(); }
    Clock::time_point Deadline() const { return deadline_; }
    sf::IpAddress RemoteAddress() const { return socket_->getRemoteAddress(); }

private:
    // The partner's bytes as the lockstep reads them: also read as a stream of our records,
    // whose mark takes the link to its own pace; the records of the bytes that agree go to
    // records.
    bool Agrees(std::string_view bytes, std::vector<PositionMessage>& records);
    // Gives the socket as much of the unsent bytes as it takes now.
    void Flush();

    const NetSettings settings_;
    std::unique_ptr<Connection> socket_;
    // What the partner sent before it was the partner: the next receive delivers it.
    std::string unread_;
    // Whole records, the first perhaps begun, that the socket has not taken yet.
    std::string unsent_;
    // Everything the partner sends is also read as a stream of our records, so that once its
    // mark has come the link goes on from where the stream stands.
    RecordStream stream_;
    Clock::time_point began_;
    Clock::time_point heard_;     // the partner's last bytes, at its own pace
    Clock::time_point deadline_;  // of the reply awaited
    bool atOwnPace_ = false;
};

}  // namespace ostrelvale
