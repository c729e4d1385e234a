#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/KeyCodes.h"
#include "net/Network.h"
#include "net/Sockets.h"
#include "support/FreePort.h"
#include "support/HeldCalls.h"
#include "support/Loopback.h"

namespace {

using namespace ostrelvale;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One side's frames for a span: the record of each frame is its number as the place, as a copy
// of ours writes it; what came of the other side is gathered, record by record.
struct Side {
    std::vector<int> received;  // the x of every record, in order
    std::vector<int> records;   // the x of those that came at its own pace
    int frames = 0;
    bool ownPace = false;
};

Side PlayFor(Network& network, std::chrono::milliseconds span) {
    Side side;
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        network.Exchange(std::to_string(side.frames) + ":0:11");
        ++side.frames;
        const Arrivals news = held::Finish(network);
        for (const PositionMessage& record : news.records) {
            side.received.push_back(record.x);
            side.records.push_back(record.x);
        }
        // An empty reply is the partner's end, not a record.
        if (news.reply && !news.reply->empty())
            side.received.push_back(PositionMessage::Parse(*news.reply).x);
        if (network.PartnerGone()) break;
        side.ownPace = network.AtOwnPace();  // as it plays, not once the partner has left
        std::this_thread::sleep_for(33ms);
    }
    // Leaves at once, so that a partner whose span ends later is not left waiting in lockstep
    // for the silence limit: the two spans end within a frame or two of each other.
    held::Press(network, KeyA);
    return side;
}

// Two copies of ours, each offering its own pace (--internet) or not: they leave lockstep only
// when both offer it, and no record is lost either way.
TEST(FreePace, TwoCopiesOfOursLeaveLockstepOnlyWhenBothOfferTheirOwnPaceAndMissNoRecord) {
    for (const auto& [serverOffers, clientOffers] :
         {std::pair{true, true}, std::pair{false, true}, std::pair{true, false},
          std::pair{false, false}}) {
        SCOPED_TRACE(std::string("own pace offered: server ") + (serverOffers ? "yes" : "no") +
                     ", client " + (clientOffers ? "yes" : "no"));
        NetSettings net;
        net.port = FreePort();
        NetSettings serverNet = net, clientNet = net;
        serverNet.ownPace = serverOffers;
        clientNet.ownPace = clientOffers;
        Network server(serverNet), client(clientNet);
        // The server is connected once the client's first record has come.
        auto serverSide = std::async(std::launch::async, [&server] {
            held::Press(server, KeyS);
            return PlayFor(server, 2500ms);
        });
        for (int frame = 0; frame < 300 && !client.IsConnected(); ++frame)
            held::Press(client, KeyC);
        ASSERT_TRUE(client.IsConnected());
        const Side clientSide = PlayFor(client, 2500ms);
        const Side fromServer = serverSide.get();
        const bool ownPace = serverOffers && clientOffers;
        EXPECT_EQ(clientSide.ownPace, ownPace);
        EXPECT_EQ(fromServer.ownPace, ownPace);
        for (const Side* side : {&clientSide, &fromServer}) {
            // Most of two and a half seconds of frames: neither left the other early.
            ASSERT_GT(side->received.size(), 30u);
            for (std::size_t i = 0; i < side->received.size(); ++i)
                ASSERT_EQ(side->received[i], static_cast<int>(i)) << "record " << i;
        }
    }
}

// A peer's socket on the copy's port, once the copy listens: it is told to at about the same
// time. None when it never does.
loopback::Socket ConnectWhenListening(unsigned short port) {
    loopback::Socket socket = loopback::None;
    for (int attempt = 0; attempt < 500 && socket == loopback::None; ++attempt) {
        socket = loopback::Connect(port);
        if (socket == loopback::None) std::this_thread::sleep_for(10ms);
    }
    if (socket != loopback::None) loopback::NoDelay(socket);
    return socket;
}

// A peer that speaks only the plain records, in lockstep: it sends its record, then reads one
// receive, frame after frame. Its records carry the mark as the row says.
struct PlainPeer {
    enum class Marks { Never, FirstSecond, FromASecondAndAHalf, FirstThree };

    // What it received, one receive a frame, and when.
    struct Receive {
        std::string bytes;
        Clock::duration at;
    };
    std::vector<Receive> received;
    int sent = 0;

    void Play(unsigned short port, Marks marks, std::chrono::milliseconds span) {
        const loopback::Socket socket = ConnectWhenListening(port);
        ASSERT_NE(socket, loopback::None);
        const auto start = Clock::now();
        while (Clock::now() - start < span) {
            const auto at = Clock::now() - start;
            const bool marked = (marks == Marks::FirstSecond && at < 1s) ||
                                (marks == Marks::FromASecondAndAHalf && at >= 1500ms) ||
                                (marks == Marks::FirstThree && sent < 3);
            const std::string record = std::to_string(sent) + ":0:11" +
                                       (marked ? std::string(PositionMessage::FreeMark) : "");
            ++sent;
            ASSERT_EQ(loopback::Send(socket, record.data(), record.size()),
                      static_cast<long long>(record.size()));
            ASSERT_TRUE(loopback::Readable(socket, 5000)) << "the copy left its peer waiting";
            char buffer[256];
            const long long count = loopback::Receive(socket, buffer, sizeof buffer);
            ASSERT_GT(count, 0);
            received.push_back({std::string(buffer, static_cast<std::size_t>(count)), at});
            std::this_thread::sleep_for(30ms);
        }
        loopback::Close(socket);
    }
};

// Our copy against a peer that marks as the row says: offering its own pace, it leaves lockstep
// once it has seen a mark, whenever it comes and whether or not more follow. A peer that never
// marks gets exact lockstep: one record of three fields for each of its own, the mark in the
// first second at most; a plain copy of ours sends the plain records alone from the first,
// whatever its peer sends.
TEST(FreePace, TheMarkDecidesAndAPlainPeerGetsExactLockstep) {
    using Marks = PlainPeer::Marks;
    struct Case {
        const char* name;
        Marks marks;
        bool offers;  // our copy's --internet
        bool ownPace;
    };
    const Case cases[] = {
        {"a plain peer", Marks::Never, true, false},
        {"a peer that marks its first second", Marks::FirstSecond, true, true},
        {"a mark that comes late", Marks::FromASecondAndAHalf, true, true},
        {"a peer that drops the mark after three records", Marks::FirstThree, true, true},
        {"a plain copy of ours and a plain peer", Marks::Never, false, false},
        {"a plain copy of ours and a peer that marks", Marks::FirstSecond, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetSettings net;
        net.port = FreePort();
        net.ownPace = c.offers;
        Network copy(net);
        PlainPeer peer;
        auto playing = std::async(std::launch::async,
                                  [&peer, &net, &c] { peer.Play(net.port, c.marks, 2500ms); });
        held::Press(copy, KeyS);
        ASSERT_TRUE(copy.IsConnected());
        std::vector<int> received;
        bool ownPace = false;
        for (int frame = 0; frame < 300 && playing.wait_for(0s) != std::future_status::ready;
             ++frame) {
            copy.Exchange(std::to_string(frame) + ":0:53");
            const Arrivals news = held::Finish(copy);
            if (news.reply && !news.reply->empty())
                received.push_back(PositionMessage::Parse(*news.reply).x);
            for (const PositionMessage& record : news.records) received.push_back(record.x);
            ownPace = ownPace || copy.AtOwnPace();
            std::this_thread::sleep_for(33ms);
        }
        playing.get();
        EXPECT_EQ(ownPace, c.ownPace);
        if (c.ownPace) continue;
        // Lockstep: one record of ours in each receive, in order, for each of the peer's.
        ASSERT_FALSE(peer.received.empty());
        EXPECT_EQ(peer.received.size(), static_cast<std::size_t>(peer.sent));
        for (std::size_t i = 0; i < peer.received.size(); ++i) {
            const std::string& bytes = peer.received[i].bytes;
            const std::string plain = std::to_string(i) + ":0:53";
            const bool markAllowed = c.offers && peer.received[i].at < 1s + 100ms;
            EXPECT_TRUE(bytes == plain ||
                        (markAllowed && bytes == plain + std::string(PositionMessage::FreeMark)))
                << "receive " << i << ": " << bytes;
        }
        for (std::size_t i = 0; i < received.size(); ++i)
            ASSERT_EQ(received[i], static_cast<int>(i)) << "the peer's record " << i;
    }
}

// The receive that brings the partner's mark is read as the stream it begins: two marked
// records in it are two records, each applied, not one read the lockstep's way.
TEST(FreePace, EveryRecordOfTheReceiveThatAgreesIsApplied) {
    NetSettings net;
    net.port = FreePort();
    net.ownPace = true;
    Network copy(net);
    auto peer = std::async(std::launch::async, [&net] {
        const loopback::Socket socket = ConnectWhenListening(net.port);
        const std::string both = "1:0:11" + std::string(PositionMessage::FreeMark) + "2:0:51" +
                                 std::string(PositionMessage::FreeMark);
        loopback::Send(socket, both.data(), both.size());
        return socket;
    });
    held::Press(copy, KeyS);
    ASSERT_TRUE(copy.IsConnected());
    copy.Exchange("0:0:53");
    const Arrivals news = held::Finish(copy);
    EXPECT_TRUE(copy.AtOwnPace());
    EXPECT_FALSE(news.reply);
    ASSERT_EQ(news.records.size(), 2u);
    EXPECT_EQ(news.records[0].x, 1);
    EXPECT_EQ(news.records[1].x, 2);
    EXPECT_EQ(news.records[1].state, 51);
    loopback::Close(peer.get());
}

// At its own pace a partner is silent from its last bytes: one that goes on sending past the
// limit counted from its mark stays, and one that then stops is let go once the limit has
// passed since the bytes it sent last, which is when the news says the silence began.
TEST(FreePace, APartnerIsSilentFromItsLastBytes) {
    NetSettings net;
    net.port = FreePort();
    net.ownPace = true;
    net.silenceLimit = 600ms;
    Network copy(net);
    Clock::time_point lastSent;
    auto peer = std::async(std::launch::async, [&net, &lastSent] {
        const loopback::Socket socket = ConnectWhenListening(net.port);
        // Three times the limit of records, then nothing, the connection left open.
        const auto start = Clock::now();
        for (int frame = 0; Clock::now() - start < 3 * net.silenceLimit; ++frame) {
            const std::string record =
                std::to_string(frame) + ":0:11" + std::string(PositionMessage::FreeMark);
            loopback::Send(socket, record.data(), record.size());
            lastSent = Clock::now();
            std::this_thread::sleep_for(30ms);
        }
        return socket;
    });
    held::Press(copy, KeyS);
    ASSERT_TRUE(copy.IsConnected());
    for (int frame = 0; frame < 300 && !copy.PartnerGone(); ++frame) {
        copy.Exchange(std::to_string(frame) + ":0:53");
        held::Finish(copy);
        if (!copy.PartnerGone()) std::this_thread::sleep_for(33ms);
    }
    const Clock::time_point gone = Clock::now();
    const loopback::Socket socket = peer.get();
    ASSERT_TRUE(copy.PartnerGone());
    EXPECT_EQ(copy.Status().what, NetStatus::What::PeerSilent);
    EXPECT_GE(gone, lastSent + net.silenceLimit) << "let go while it still sent";
    EXPECT_GE(copy.Status().since, lastSent) << "the silence counted from before its last bytes";
    EXPECT_LT(copy.Status().since, lastSent + net.silenceLimit / 2);
    loopback::Close(socket);
}

// At its own pace, a partner whose bytes can no longer be records of ours (a place past the
// limits, a number that never ends) is let go at once, said once; in lockstep the same bytes are
// read as they always were.
TEST(FreePace, ABrokenStreamEndsTheConnectionAtOwnPace) {
    const std::string endless(300, '9');
    for (const std::string& broken : {std::string("1e+39:0:11"), endless}) {
        SCOPED_TRACE(broken.substr(0, 12));
        NetSettings net;
        net.port = FreePort();
        net.ownPace = true;
        NoticeQueue notices;
        NetworkRun run;
        run.notices = &notices;
        Network copy(net, &run);
        auto peer = std::async(std::launch::async, [&net, &broken] {
            const loopback::Socket socket = ConnectWhenListening(net.port);
            for (int frame = 0; frame < 10; ++frame) {
                const std::string record =
                    std::to_string(frame) + ":0:11" + std::string(PositionMessage::FreeMark);
                loopback::Send(socket, record.data(), record.size());
                std::this_thread::sleep_for(30ms);
            }
            loopback::Send(socket, broken.data(), broken.size());
            return socket;
        });
        held::Press(copy, KeyS);
        ASSERT_TRUE(copy.IsConnected());
        const loopback::Socket socket = peer.get();
        const auto sent = Clock::now();
        for (int frame = 0; frame < 300 && !copy.PartnerGone(); ++frame) {
            copy.Exchange(std::to_string(frame) + ":0:53");
            held::Finish(copy);
            if (!copy.PartnerGone()) std::this_thread::sleep_for(33ms);
        }
        EXPECT_TRUE(copy.PartnerGone());
        EXPECT_LT(Clock::now() - sent, 1s) << "let go only for its silence";
        EXPECT_EQ(copy.Status().what, NetStatus::What::NotOurGame);
        const std::vector<NoticeQueue::Entry> told = notices.Take();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].notice, Notice::NotOurGame);
        loopback::Close(socket);
    }
}

// Passes the bytes of one connection on, both ways, cut and merged at random: pieces of one to
// a dozen bytes, sent after up to a few milliseconds.
class CuttingRelay {
public:
    CuttingRelay(unsigned short target) : target_(target) {
        listening_ = loopback::Listen(port, 1);
        running_ = std::async(std::launch::async, [this] { Run(); });
    }
    ~CuttingRelay() {
        done_ = true;
        running_.get();
        loopback::Close(listening_);
    }
    unsigned short port = 0;

private:
    void Run() {
        while (!done_ && !loopback::Readable(listening_, 50)) {
        }
        if (done_) return;
        const loopback::Socket accepted = loopback::Accept(listening_);
        // The target may not listen yet: it is told to at about the same time.
        loopback::Socket onward = loopback::None;
        for (int attempt = 0; attempt < 500 && onward == loopback::None && !done_; ++attempt) {
            onward = loopback::Connect(target_);
            if (onward == loopback::None) std::this_thread::sleep_for(10ms);
        }
        std::mt19937 random(11);
        std::string held[2];
        const loopback::Socket from[2] = {accepted, onward}, to[2] = {onward, accepted};
        while (!done_) {
            std::vector<Sockets::Watch> entries = {Sockets::Watch::Reading(accepted),
                                                   Sockets::Watch::Reading(onward)};
            Sockets::Wait(entries, 2ms);
            for (int lane = 0; lane < 2; ++lane) {
                if (entries[lane].readable || entries[lane].closed) {
                    char buffer[512];
                    const long long count =
                        loopback::Receive(from[lane], buffer, sizeof buffer, false);
                    if (count <= 0) {
                        done_ = true;
                        break;
                    }
                    held[lane].append(buffer, static_cast<std::size_t>(count));
                }
                // Now and then the held bytes wait to be merged with the next ones.
                if (held[lane].empty() || random() % 3 == 0) continue;
                const std::size_t piece =
                    std::min<std::size_t>(held[lane].size(), 1 + random() % 12);
                loopback::Send(to[lane], held[lane].data(), piece);
                held[lane].erase(0, piece);
            }
        }
        loopback::Close(accepted);
        loopback::Close(onward);
    }

    unsigned short target_;
    loopback::Socket listening_ = loopback::None;
    std::atomic<bool> done_{false};
    std::future<void> running_;
};

// Two copies at their own pace through a link that cuts and merges their bytes at random: each
// gets every record of the other whole, once and in order, so every change of the other hero's
// state is seen.
TEST(FreePace, ALinkThatCutsAndMergesLosesNoRecord) {
    NetSettings serverNet;
    serverNet.port = FreePort();
    serverNet.ownPace = true;
    CuttingRelay relay(serverNet.port);
    NetSettings clientNet = serverNet;
    clientNet.port = relay.port;
    Network server(serverNet), client(clientNet);
    auto serverSide = std::async(std::launch::async, [&server] {
        held::Press(server, KeyS);
        return PlayFor(server, 3000ms);
    });
    for (int frame = 0; frame < 300 && !client.IsConnected(); ++frame) held::Press(client, KeyC);
    ASSERT_TRUE(client.IsConnected());
    const Side clientSide = PlayFor(client, 3000ms);
    const Side fromServer = serverSide.get();
    for (const Side* side : {&clientSide, &fromServer}) {
        EXPECT_TRUE(side->ownPace);
        // The records at its own pace, after those the lockstep read as they came.
        ASSERT_FALSE(side->records.empty());
        for (std::size_t i = 1; i < side->records.size(); ++i)
            ASSERT_EQ(side->records[i], side->records[i - 1] + 1)
                << "after " << side->records[i - 1];
        EXPECT_GE(side->records.back(), 60) << "the last records never came";
    }
}

}  // namespace
