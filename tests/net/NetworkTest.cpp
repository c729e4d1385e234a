#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/KeyCodes.h"
#include "common/Phrasebook.h"
#include "net/Network.h"
#include "support/BusyPort.h"
#include "support/FreePort.h"
#include "support/HeldCalls.h"

namespace {

using namespace ostrelvale;

using namespace std::chrono_literals;

// Presses C on the client frame after frame, as a held key does, until it connects.
bool ConnectClient(Network& client) {
    for (int frame = 0; frame < 500 && !client.IsConnected(); ++frame) {
        held::Press(client, KeyC);
        if (!client.IsConnected()) std::this_thread::sleep_for(10ms);
    }
    return client.IsConnected();
}

// Connects a bare socket to the port, trying for up to five seconds.
sf::Socket::Status ConnectRaw(sf::TcpSocket& socket, unsigned short port) {
    sf::Socket::Status status = sf::Socket::Error;
    for (int i = 0; i < 500 && status != sf::Socket::Done; ++i) {
        status = socket.connect(sf::IpAddress::LocalHost, port);
        if (status != sf::Socket::Done) std::this_thread::sleep_for(10ms);
    }
    return status;
}

// Lets a wait go on until the give-up-th question, counting them. By default it gives up
// after about five seconds, so that a wait without a limit, or a server that never gets its
// partner, fails the test rather than hangs.
class CountingWatch : public held::Player {
public:
    explicit CountingWatch(int giveUpAt = 100) : giveUpAt_(giveUpAt) {}
    bool GivesUp() override { return ++checks == giveUpAt_; }
    int checks = 0;

private:
    int giveUpAt_;
};

// Makes the server wait for its partner on a thread of its own, then exchange the record with
// it; the result is the partner's first record.
std::future<std::string> Serve(Network& server, const std::string& record) {
    return std::async(std::launch::async, [&server, record] {
        CountingWatch watch;
        held::Press(server, KeyS, &watch);
        return server.IsConnected() ? held::Exchange(server, record) : std::string("not served");
    });
}

// Makes the server wait on a thread of its own and connects the client to it; the first
// exchange, whose record makes the client the partner, goes both ways. Callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void Connect(Network& server, Network& client) {
    auto served = Serve(server, "1:1:51");
    const bool connected = ConnectClient(client);
    const std::string fromServer = connected ? held::Exchange(client, "2:2:11") : "";
    const std::string fromClient = served.get();
    ASSERT_TRUE(connected);
    ASSERT_EQ(server.State(), NetServer);
    ASSERT_EQ(client.State(), NetClient);
    EXPECT_EQ(fromClient, "2:2:11");
    EXPECT_EQ(fromServer, "1:1:51");
}

// A bare socket standing in for the other copy of the game, the partner once its first record
// has arrived; the server's next exchange returns that record.
std::unique_ptr<sf::TcpSocket> RawPeerOf(Network& server, unsigned short port,
                                         const std::string& firstRecord = "0:0:51") {
    auto peer = std::make_unique<sf::TcpSocket>();
    auto served = std::async(std::launch::async, [&server] {
        CountingWatch watch;
        held::Press(server, -KeyS, &watch);
    });
    const sf::Socket::Status status = ConnectRaw(*peer, port);
    if (status == sf::Socket::Done) peer->send(firstRecord.data(), firstRecord.size());
    served.get();
    EXPECT_EQ(status, sf::Socket::Done);
    EXPECT_TRUE(server.IsConnected());
    return peer;
}

// Both sides exchange one record at the same time; each must get the other's.
void ExchangeBothWays(Network& server, Network& client) {
    auto fromClient =
        std::async(std::launch::async, [&server] { return held::Exchange(server, "1:1:51"); });
    auto fromServer =
        std::async(std::launch::async, [&client] { return held::Exchange(client, "2:2:11"); });
    EXPECT_EQ(fromClient.get(), "2:2:11");
    EXPECT_EQ(fromServer.get(), "1:1:51");
}

// A client that connects and leaves at once; true when its connect got through.
bool ConnectAndLeave(unsigned short port) {
    sf::TcpSocket ghost;
    const bool through =
        ghost.connect(sf::IpAddress::LocalHost, port, sf::milliseconds(500)) == sf::Socket::Done;
    ghost.disconnect();
    return through;
}

// What the system says of this machine's TCP sockets whose own port is the port: each one's
// state, numbered as in /proc/net/tcp, and how many received bytes wait to be read.
struct SocketRow {
    int state;
    unsigned long unread;
};
constexpr int Established = 0x01;
constexpr int CloseWait = 0x08;  // the peer has closed its end

std::vector<SocketRow> SocketsOn(unsigned short port) {
    std::vector<SocketRow> rows;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        if (std::stoul(local.substr(local.find(':') + 1), nullptr, 16) != port) continue;
        rows.push_back({std::stoi(state, nullptr, 16),
                        std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16)});
    }
    return rows;
}

// Whether the condition comes true within two seconds, looking every millisecond.
bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// How many of the port's sockets are in the state with at least `unread` bytes to read.
std::size_t CountOn(unsigned short port, int state, unsigned long unread = 0) {
    std::size_t count = 0;
    for (const SocketRow& row : SocketsOn(port))
        count += row.state == state && row.unread >= unread;
    return count;
}

using Millis = std::chrono::milliseconds;

template <typename Call>
Millis Timed(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
}

// A server that never answers a connect: a listener on a loopback port whose one-place queue
// is already taken, so the system drops further connection requests unanswered.
class SilentServer {
public:
    SilentServer() {
        listening_ = loopback::Listen(port, 0);
        if (listening_ == loopback::None) return;
        EXPECT_EQ(filler_.connect(sf::IpAddress::LocalHost, port, sf::seconds(1)),
                  sf::Socket::Done);
    }
    ~SilentServer() { loopback::Close(listening_); }

    // Takes the queued connection, which makes room for the next one.
    void Answer() { loopback::Close(loopback::Accept(listening_)); }

    unsigned short port = 0;

private:
    loopback::Socket listening_ = loopback::None;
    sf::TcpSocket filler_;
};

std::string ReceiveFrom(sf::TcpSocket& socket) {
    char buffer[256];
    std::size_t count = 0;
    socket.receive(buffer, sizeof buffer, count);
    return std::string(buffer, count);
}

// Copies of the game on a port of their own, so that the tests neither wait for each other
// nor meet a copy of the game running on this machine. They are plain copies, in lockstep
// (FreePaceTest has copies that offer their own pace).
class NetworkTest : public ::testing::Test {
protected:
    NetworkTest() { net_.port = FreePort(); }
    NetSettings net_;
};

TEST_F(NetworkTest, NewNetworkIsStoppedAndIgnoresStop) {
    Network network(net_);
    EXPECT_FALSE(network.IsConnected());
    held::Press(network, KeyA);
    held::Press(network, -KeyA);
    held::Press(network, KeyLeft);
    EXPECT_EQ(network.State(), NetStopped);
}

TEST_F(NetworkTest, ClientWithoutServerStaysStoppedAndNeverReachesItself) {
    Network client(net_);
    for (int frame = 0; frame < 5; ++frame) held::Press(client, KeyC);
    EXPECT_EQ(client.State(), NetStopped);

    // A former server must not connect to itself either. (Its listener no longer listens once
    // it is connected; before, it listened on after A, and C had to close it first.)
    Network server(net_), other(net_);
    ASSERT_NO_FATAL_FAILURE(Connect(server, other));
    held::Press(server, KeyA);
    held::Press(other, KeyA);
    held::Press(server, KeyC);
    EXPECT_EQ(server.State(), NetStopped);
}

TEST_F(NetworkTest, ConnectedCopiesExchangeInLockstep) {
    Network server(net_), client(net_);
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));

    // Keys other than A change nothing while connected.
    for (std::int32_t key : {KeyC, KeyS, -KeyC, -KeyS, KeyUp}) {
        held::Press(server, key);
        held::Press(client, key);
    }
    ASSERT_TRUE(server.IsConnected() && client.IsConnected());

    // Each side sends its records frame by frame and stops after its own last frame, which
    // also frees the other side if it still waits for a record that will not come.
    auto run = [](Network& network, char tag) {
        std::string received;
        for (int frame = 0; frame < 50; ++frame)
            received += held::Exchange(network, tag + std::to_string(frame));
        held::Press(network, KeyA);
        return received;
    };
    auto serverSide = std::async(std::launch::async, run, std::ref(server), 's');
    const std::string fromServer = run(client, 'c');
    const std::string fromClient = serverSide.get();

    for (const auto& [received, tag] : {std::pair{fromServer, 's'}, std::pair{fromClient, 'c'}}) {
        std::string all, first48;
        for (int frame = 0; frame < 50; ++frame) {
            all += tag + std::to_string(frame);
            if (frame == 47) first48 = all;
        }
        // In order, nothing lost or garbled; at most the peer's last records outstanding.
        EXPECT_EQ(received, all.substr(0, received.size()));
        EXPECT_GE(received.size(), first48.size());
    }
    EXPECT_EQ(client.State(), NetStopped);
}
TEST_F(NetworkTest, ExchangeSendsExactlyTheRecordAndReturnsExactlyWhatArrived) {
    Network server(net_);
    auto peer = RawPeerOf(server, net_.port, "9:9:51");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(held::Exchange(server, "655:418:14"), "9:9:51");
    EXPECT_EQ(ReceiveFrom(*peer), "655:418:14");

    const std::size_t filler = 200;
    ASSERT_EQ(peer->send(std::string(filler, 'x').data(), filler), sf::Socket::Done);
    ASSERT_TRUE(Eventually([&] { return CountOn(net_.port, Established, filler) == 1; }));
    EXPECT_EQ(held::Exchange(server, "655:418:14"), std::string(Link::ReceiveLimit, 'x'));
    EXPECT_EQ(ReceiveFrom(*peer), "655:418:14");
    EXPECT_EQ(held::Exchange(server, "1:2:3"), std::string(filler - Link::ReceiveLimit, 'x'));

    ASSERT_EQ(peer->send("8:418:1", 7), sf::Socket::Done);
    EXPECT_EQ(held::Exchange(server, "320:240:53"), "8:418:1");
    EXPECT_EQ(ReceiveFrom(*peer), "1:2:3320:240:53");
}

// A peer that has sent a record and then leaves is a departed partner (one that leaves before
// its first record is a stray, below).
TEST_F(NetworkTest, PeerGoneGivesEmptyRepliesAtOnceAndNoSignal) {
    Network server(net_);
    auto peer = RawPeerOf(server, net_.port, "1:1:11");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(held::Exchange(server, "655:418:14"), "1:1:11");
    peer->disconnect();
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(held::Exchange(server, "655:418:14"), "");  // the sends hit a closed socket
    }
    EXPECT_TRUE(server.IsConnected()) << "stays connected until A";
    held::Press(server, KeyA);
    EXPECT_FALSE(server.IsConnected());
}

TEST_F(NetworkTest, AfterAStopTheServerWaitsForTheNextClient) {
    Network server(net_), first(net_), second(net_);
    ASSERT_NO_FATAL_FAILURE(Connect(server, first));
    held::Press(server, KeyA);
    held::Press(first, KeyA);
    ASSERT_NO_FATAL_FAILURE(Connect(server, second));
}

TEST_F(NetworkTest, ServerAgainRightAfterAConnectionEnded) {
    {
        Network client(net_),
            server(net_);  // the server goes first and leaves its port in TIME_WAIT
        ASSERT_NO_FATAL_FAILURE(Connect(server, client));
        auto reply =
            std::async(std::launch::async, [&client] { return held::Exchange(client, "1:1:1"); });
        EXPECT_EQ(held::Exchange(server, "2:2:2"), "1:1:1");
        EXPECT_EQ(reply.get(), "2:2:2");
    }
    Network server(net_), client(net_);
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
}

TEST_F(NetworkTest, ClientThatFailedLetsTheOtherCopyServe) {
    Network client(net_), server(net_);
    held::Press(client, KeyC);
    ASSERT_EQ(client.State(), NetStopped);
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
}

// The status names the server as the player named it: a host name, not its number, while C
// connects, when nobody answers and once connected.
TEST_F(NetworkTest, TheStatusNamesTheServerAsThePlayerDid) {
    NetSettings named = net_;
    named.serverName = "localhost";
    Network client(named), server(net_);
    held::Press(client, KeyC);
    EXPECT_EQ(client.Status().what, NetStatus::What::NoServerYet);
    EXPECT_EQ(client.Status().host, "localhost");
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
    EXPECT_EQ(client.Status().host, "localhost");
    EXPECT_EQ(server.Status().host, "") << "the server never named its client";
}

TEST_F(NetworkTest, AStoppedCopyDoesNotListen) {
    Network server(net_), client(net_);
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
    EXPECT_FALSE(ConnectAndLeave(net_.port)) << "a connected copy listens";
    held::Press(server, KeyA);
    held::Press(client, KeyA);
    EXPECT_FALSE(ConnectAndLeave(net_.port)) << "a stopped copy listens";
}

// A third copy pressing C while two play is refused at once: it never waits in a backlog for
// a record, never shows a companion. Once the server stops and serves again, it gets through.
TEST_F(NetworkTest, AThirdCopyIsTurnedAwayWhileTwoPlay) {
    Network server(net_), client(net_), third(net_);
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 10; ++frame) held::Press(third, KeyC);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "C waited";
    EXPECT_EQ(third.State(), NetStopped);
    EXPECT_FALSE(ConnectAndLeave(net_.port));
    ExchangeBothWays(server, client);  // the two still play together

    held::Press(server, KeyA);
    held::Press(client, KeyA);
    ASSERT_NO_FATAL_FAILURE(Connect(server, third));
    ExchangeBothWays(server, third);
}

// What a client does that is no partner, while the real one comes.
enum class Stray {
    Leaves,              // connects and leaves at once
    StaysSilent,         // connects and says nothing
    SendsPartAndLeaves,  // a record cut short, then gone after a while
    ProbesAndLeaves,     // a scanner's service probe, then gone after a while
    ProbesAndStays,
    Reconnects,  // silent, and back the moment it is dropped
};

const char* NameOf(Stray stray) {
    switch (stray) {
        case Stray::Leaves:
            return "leaves at once";
        case Stray::StaysSilent:
            return "stays silent";
        case Stray::SendsPartAndLeaves:
            return "sends part of a record and leaves";
        case Stray::ProbesAndLeaves:
            return "probes and leaves";
        case Stray::ProbesAndStays:
            return "probes and stays";
        case Stray::Reconnects:
            return "reconnects at once";
    }
    return "";
}

// Plays a stray against the port on a thread of its own, from before the real client comes
// until the stray is destroyed.
class StrayClient {
public:
    StrayClient(Stray stray, unsigned short port)
        : running_(std::async(std::launch::async, [this, stray, port] { Run(stray, port); })) {}
    ~StrayClient() {
        done_ = true;
        running_.get();
    }
    // Whether it has made its first connection and said what it says.
    bool Arrived() const { return arrived_; }

private:
    void Run(Stray stray, unsigned short port) {
        sf::TcpSocket socket;
        if (ConnectRaw(socket, port) != sf::Socket::Done) return;
        const std::string said = stray == Stray::SendsPartAndLeaves ? "655:41"
                                 : stray == Stray::ProbesAndLeaves || stray == Stray::ProbesAndStays
                                     ? "GET / HTTP/1.0\r\n\r\n"
                                     : "";
        if (!said.empty()) socket.send(said.data(), said.size());
        arrived_ = true;
        if (stray == Stray::Leaves) return;
        if (stray == Stray::SendsPartAndLeaves || stray == Stray::ProbesAndLeaves) {
            std::this_thread::sleep_for(300ms);
            return;
        }
        socket.setBlocking(false);
        while (!done_) {
            char byte;
            std::size_t count = 0;
            const sf::Socket::Status status = socket.receive(&byte, 1, count);
            if (stray == Stray::Reconnects && status == sf::Socket::Disconnected)
                socket.connect(sf::IpAddress::LocalHost, port, sf::milliseconds(100));
            else
                std::this_thread::sleep_for(1ms);
        }
    }

    std::atomic<bool> arrived_{false};
    std::atomic<bool> done_{false};
    std::future<void> running_;
};

// Whatever a stray does while the server waits, the real client is the partner, and the stray
// is closed or left outside.
void RealClientGetsPastA(Stray stray, Network& server, const NetSettings& net) {
    SCOPED_TRACE(NameOf(stray));
    StrayClient strayClient(stray, net.port);
    auto served = Serve(server, "5:6:13");
    ASSERT_TRUE(Eventually([&] { return strayClient.Arrived(); })) << "the stray never came";
    if (stray == Stray::SendsPartAndLeaves || stray == Stray::ProbesAndLeaves)
        std::this_thread::sleep_for(400ms);  // the stray has come, spoken and gone
    Network real(net);
    const bool connected = ConnectClient(real);
    const std::string fromServer = connected ? held::Exchange(real, "3:4:51") : "";
    const std::string fromClient = served.get();
    ASSERT_TRUE(connected);
    ASSERT_EQ(server.State(), NetServer) << "the real client never got in";
    EXPECT_EQ(fromClient, "3:4:51");
    EXPECT_EQ(fromServer, "5:6:13");
    held::Press(server, KeyA);
}

const Stray AllStrays[] = {Stray::Leaves,          Stray::StaysSilent,    Stray::SendsPartAndLeaves,
                           Stray::ProbesAndLeaves, Stray::ProbesAndStays, Stray::Reconnects};

// A client is a partner only once it has sent a record: strays that say nothing, part of a
// record or something else entirely, and one that comes back at once, never keep the real
// client out.
TEST_F(NetworkTest, OnlyAClientThatSentARecordBecomesThePartner) {
    for (const Stray stray : AllStrays) {
        Network server(net_);
        ASSERT_NO_FATAL_FAILURE(RealClientGetsPastA(stray, server, net_));
    }
}

// The same after a first partner has come and gone: A, then S again.
TEST_F(NetworkTest, AfterAPartnerAndAStopStraysAreStillNoPartner) {
    Network server(net_);
    for (const Stray stray : {Stray::Leaves, Stray::StaysSilent}) {
        Network first(net_);
        ASSERT_NO_FATAL_FAILURE(Connect(server, first));
        held::Press(server, KeyA);
        held::Press(first, KeyA);
        ASSERT_NO_FATAL_FAILURE(RealClientGetsPastA(stray, server, net_));
    }
}

// Silent clients beyond what the server holds are closed, and a newcomer takes the place of one
// that has had its grace: a real client that comes after a crowd of them still gets in.
TEST_F(NetworkTest, ACrowdOfSilentClientsNeverFillsTheWait) {
    Network server(net_);
    auto served = Serve(server, "5:6:13");
    std::vector<std::unique_ptr<sf::TcpSocket>> crowd;
    for (std::size_t i = 0; i < 3 * Lobby::CandidateLimit; ++i) {
        crowd.push_back(std::make_unique<sf::TcpSocket>());
        ASSERT_EQ(ConnectRaw(*crowd.back(), net_.port), sf::Socket::Done);
    }
    std::this_thread::sleep_for(Lobby::CandidateGrace + 200ms);  // the crowd's grace is over
    Network real(net_);
    const bool connected = ConnectClient(real);
    const std::string fromServer = connected ? held::Exchange(real, "3:4:51") : "";
    EXPECT_EQ(served.get(), "3:4:51");
    ASSERT_EQ(server.State(), NetServer);
    EXPECT_EQ(fromServer, "5:6:13");
    // Every one of the crowd was closed, or never taken once the server stopped listening.
    for (auto& member : crowd) {
        member->setBlocking(false);
        char byte;
        std::size_t count = 0;
        EXPECT_TRUE(Eventually(
            [&] { return member->receive(&byte, 1, count) == sf::Socket::Disconnected; }));
    }
}

// Whether the server has closed the socket of the test's: it reads the end.
bool ClosedByServer(sf::TcpSocket& socket) {
    socket.setBlocking(false);
    char byte;
    std::size_t count = 0;
    return socket.receive(&byte, 1, count) == sf::Socket::Disconnected;
}

// With every place held, a newcomer takes the place of the silent client that has had its grace
// the longest; while every one of them is still within its grace, the newcomer is closed. A
// real client that comes behind eight silent ones, their grace over, becomes the partner.
TEST_F(NetworkTest, ANewcomerTakesThePlaceOfTheClientLongestPastItsGrace) {
    Network server(net_);
    auto served = Serve(server, "5:6:13");
    std::vector<std::unique_ptr<sf::TcpSocket>> clients;
    const auto arrive = [&clients, this] {
        clients.push_back(std::make_unique<sf::TcpSocket>());
        EXPECT_EQ(ConnectRaw(*clients.back(), net_.port), sf::Socket::Done);
        return clients.back().get();
    };
    sf::TcpSocket* oldest = arrive();
    sf::TcpSocket* older = arrive();
    std::this_thread::sleep_for(Lobby::CandidateGrace + 200ms);  // their grace is over
    std::vector<sf::TcpSocket*> young;
    for (std::size_t i = 2; i < Lobby::CandidateLimit; ++i) young.push_back(arrive());
    // The server takes its clients in the order they came, so once one is seen closed every
    // decision before it has been made.
    arrive();
    ASSERT_TRUE(Eventually([&] { return ClosedByServer(*oldest); })) << "the oldest kept its place";
    EXPECT_FALSE(ClosedByServer(*older));
    arrive();
    ASSERT_TRUE(Eventually([&] { return ClosedByServer(*older); })) << "the older kept its place";
    sf::TcpSocket* late = arrive();
    EXPECT_TRUE(Eventually([&] { return ClosedByServer(*late); }))
        << "a newcomer took the place of one still within its grace";
    for (sf::TcpSocket* one : young) EXPECT_FALSE(ClosedByServer(*one)) << "within its grace";

    std::this_thread::sleep_for(Lobby::CandidateGrace + 200ms);  // all eight past their grace
    Network real(net_);
    const bool connected = ConnectClient(real);
    const std::string fromServer = connected ? held::Exchange(real, "3:4:51") : "";
    EXPECT_EQ(served.get(), "3:4:51");
    EXPECT_EQ(server.State(), NetServer);
    EXPECT_EQ(fromServer, "5:6:13");
}

// Eight strays that each sent a byte, as a record's start, and stay hold every place within
// their grace; a real client that comes right after them, silent for its first moments as every
// real client is, is heard all the same and becomes the partner on its first try.
TEST_F(NetworkTest, StraysThatBeganARecordNeverKeepARealClientOut) {
    Network server(net_);
    auto served = Serve(server, "5:6:13");
    std::vector<std::unique_ptr<sf::TcpSocket>> strays;
    for (std::size_t i = 0; i < Lobby::CandidateLimit; ++i) {
        strays.push_back(std::make_unique<sf::TcpSocket>());
        ASSERT_EQ(ConnectRaw(*strays.back(), net_.port), sf::Socket::Done);
        ASSERT_EQ(strays.back()->send("1", 1), sf::Socket::Done);
    }
    sf::TcpSocket real;
    ASSERT_EQ(ConnectRaw(real, net_.port), sf::Socket::Done);
    std::this_thread::sleep_for(30ms);  // a real client's first moments
    ASSERT_EQ(real.send("3:4:51", 6), sf::Socket::Done);
    EXPECT_EQ(served.get(), "3:4:51");
    ASSERT_EQ(server.State(), NetServer);
    EXPECT_EQ(ReceiveFrom(real), "5:6:13") << "the real client was closed";
}

// A client that has begun its record keeps its place, its grace over, against any number of
// silent newcomers; they are closed at once, and its record, once whole, makes it the partner.
TEST_F(NetworkTest, AClientThatBeganARecordKeepsItsPlaceAgainstSilentOnes) {
    Network server(net_);
    auto served = Serve(server, "5:6:13");
    sf::TcpSocket slow;
    ASSERT_EQ(ConnectRaw(slow, net_.port), sf::Socket::Done);
    ASSERT_EQ(slow.send("3:4", 3), sf::Socket::Done);
    std::this_thread::sleep_for(Lobby::CandidateGrace + 200ms);  // its grace is over
    std::vector<std::unique_ptr<sf::TcpSocket>> crowd;
    for (std::size_t i = 0; i < 2 * Lobby::CandidateLimit; ++i) {
        crowd.push_back(std::make_unique<sf::TcpSocket>());
        ASSERT_EQ(ConnectRaw(*crowd.back(), net_.port), sf::Socket::Done);
    }
    // Beyond the places the others took, the newcomers are closed at once.
    crowd.back()->setBlocking(false);
    char byte;
    std::size_t count = 0;
    EXPECT_TRUE(Eventually(
        [&] { return crowd.back()->receive(&byte, 1, count) == sf::Socket::Disconnected; }));
    ASSERT_EQ(slow.send(":51", 3), sf::Socket::Done);
    EXPECT_EQ(served.get(), "3:4:51");
    EXPECT_EQ(server.State(), NetServer);
}

// Clients that connected and left before the waiting server took them, even one that sent a
// record first, are dropped; the live one queued behind them becomes the companion.
TEST_F(NetworkTest, ServerDropsClientsThatLeftBeforeTheirFirstRecord) {
    Network server(net_);
    sf::TcpSocket closed, sentAndClosed, live;
    // They all arrive while the server waits, before it looks at its queue again.
    class Newcomers : public held::Player {
    public:
        explicit Newcomers(const std::function<void()>& arrive) : arrive_(arrive) {}
        bool GivesUp() override {
            if (!arrived_) arrive_();
            arrived_ = true;
            return false;
        }

    private:
        std::function<void()> arrive_;
        bool arrived_ = false;
    } newcomers([&] {
        const sf::IpAddress here = sf::IpAddress::LocalHost;
        ASSERT_EQ(closed.connect(here, net_.port), sf::Socket::Done);
        closed.disconnect();
        ASSERT_EQ(sentAndClosed.connect(here, net_.port), sf::Socket::Done);
        ASSERT_EQ(sentAndClosed.send("1:2:11", 6), sf::Socket::Done);
        sentAndClosed.disconnect();
        ASSERT_EQ(live.connect(here, net_.port), sf::Socket::Done);
        ASSERT_EQ(live.send("3:4:51", 6), sf::Socket::Done);
        ASSERT_TRUE(Eventually([&] { return CountOn(net_.port, CloseWait) == 2; }))
            << "the two ghosts' ends never arrived";
    });
    held::Press(server, KeyS, &newcomers);
    ASSERT_EQ(server.State(), NetServer);
    EXPECT_EQ(held::Exchange(server, "5:6:13"), "3:4:51");
    EXPECT_EQ(ReceiveFrom(live), "5:6:13");
}

// A raw peer whose first record the server has taken, its reply read: the next exchange waits
// for the peer.
std::unique_ptr<sf::TcpSocket> SettledPeerOf(Network& server, unsigned short port) {
    auto peer = RawPeerOf(server, port, "0:0:51");
    EXPECT_EQ(held::Exchange(server, "0:0:53"), "0:0:51");
    EXPECT_EQ(ReceiveFrom(*peer), "0:0:53");
    return peer;
}

TEST_F(NetworkTest, WatchCallsOffEachWaitAndTheCopyStops) {
    enum class Wait { Accept, Connect, Exchange };
    for (const Wait wait : {Wait::Accept, Wait::Connect, Wait::Exchange}) {
        const int name = static_cast<int>(wait);
        SilentServer silent;
        NetSettings settings = net_;
        if (wait == Wait::Connect) settings.port = silent.port;
        settings.connectLimit = 10s;
        settings.silenceLimit = 10s;
        Network network(settings);
        std::unique_ptr<sf::TcpSocket> peer;
        if (wait == Wait::Exchange) {
            peer = SettledPeerOf(network, settings.port);
            ASSERT_EQ(network.State(), NetServer);
        }
        CountingWatch watch(3);
        const Millis took = Timed([&] {
            if (wait == Wait::Exchange)
                EXPECT_EQ(held::Exchange(network, "1:2:3", &watch), "");
            else
                held::Press(network, wait == Wait::Accept ? KeyS : KeyC, &watch);
        });
        EXPECT_EQ(watch.checks, 3) << name;
        EXPECT_LT(took, 2000ms) << name;
        EXPECT_EQ(network.State(), NetStopped) << name;
        if (peer) {
            EXPECT_EQ(ReceiveFrom(*peer), "1:2:3");
            EXPECT_EQ(ReceiveFrom(*peer), "") << "the connection is closed";
        }
    }
}

// Called off, the server is stopped as after A: it no longer listens, and the next S does.
TEST_F(NetworkTest, ServerCalledOffStopsListeningUntilTheNextS) {
    Network server(net_);
    CountingWatch watch(2);
    held::Press(server, KeyS, &watch);
    ASSERT_EQ(server.State(), NetStopped);
    sf::TcpSocket client;
    EXPECT_NE(client.connect(sf::IpAddress::LocalHost, net_.port, sf::seconds(1)),
              sf::Socket::Done);
    const auto peer = RawPeerOf(server, net_.port);
    EXPECT_EQ(server.State(), NetServer);
}

TEST_F(NetworkTest, SilentPeerIsGoneAfterTheLimitAndEveryLaterExchangeIsEmptyAtOnce) {
    net_.silenceLimit = 300ms;
    Network server(net_);
    auto peer = SettledPeerOf(server, net_.port);
    ASSERT_FALSE(HasFailure());

    CountingWatch watch;
    std::string reply = "unset";
    const Millis took = Timed([&] { reply = held::Exchange(server, "655:418:14", &watch); });
    EXPECT_EQ(reply, "");
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 2000ms) << "the silence was not given up at its limit";
    EXPECT_GE(watch.checks, 3);
    EXPECT_EQ(ReceiveFrom(*peer), "655:418:14");
    EXPECT_EQ(ReceiveFrom(*peer), "") << "the silent peer's connection is closed";

    // Even a record sent now is too late: the connection is gone.
    peer->send("8:8:8", 5);
    for (int frame = 0; frame < 5; ++frame) {
        CountingWatch after;
        EXPECT_EQ(held::Exchange(server, "655:418:14", &after), "");
        EXPECT_EQ(after.checks, 0) << "an empty reply waited";
    }
    EXPECT_EQ(server.State(), NetServer) << "stays connected until A";
    held::Press(server, KeyA);
    EXPECT_EQ(server.State(), NetStopped);
}

TEST_F(NetworkTest, SlowPeerWithinTheLimitIsWaitedFor) {
    net_.silenceLimit = 2000ms;
    Network server(net_);
    auto peer = SettledPeerOf(server, net_.port);
    ASSERT_FALSE(HasFailure());
    auto late = std::async(std::launch::async, [&peer] {
        std::this_thread::sleep_for(300ms);
        return peer->send("7:7:7", 5);
    });
    CountingWatch watch;
    EXPECT_EQ(held::Exchange(server, "1:1:1", &watch), "7:7:7");
    EXPECT_EQ(late.get(), sf::Socket::Done);
    EXPECT_GE(watch.checks, 3) << "the player was not asked while it waited";

    // A record already there is taken without a wait.
    ASSERT_EQ(peer->send("9:9:9", 5), sf::Socket::Done);
    ASSERT_TRUE(Eventually([&] { return CountOn(net_.port, Established, 5) == 1; }))
        << "the record never arrived";
    CountingWatch idle;
    EXPECT_EQ(held::Exchange(server, "2:2:2", &idle), "9:9:9");
    EXPECT_EQ(idle.checks, 0);
}

// The notices the network told so far, as standard error says them, gathered into lines.
const std::vector<std::string>& LinesOf(NoticeQueue& notices, std::vector<std::string>& lines) {
    for (const NoticeQueue::Entry& entry : notices.Take())
        lines.push_back(Phrasebook::ErrorLine(entry.notice, entry.facts));
    return lines;
}

// S on a port that another program holds fails in every frame; it is said once, with the
// reason, until the player does something else, and S serves as soon as the port is free.
TEST(NetworkFailures, BusyPortIsSaidOnceAndServedOnceFree) {
    NetSettings settings;
    settings.port = FreePort();
    auto holder = std::make_unique<sf::TcpListener>();
    ASSERT_EQ(holder->listen(settings.port), sf::Socket::Done);
    NoticeQueue notices;
    std::vector<std::string> lines;
    NetworkRun run;
    run.notices = &notices;
    Network server(settings, &run);
    for (int frame = 0; frame < 30; ++frame) held::Press(server, frame < 20 ? KeyS : -KeyS);
    EXPECT_EQ(server.State(), NetStopped);
    const std::string line =
        "cannot listen on port " + std::to_string(settings.port) + ": " + BusyPortWords();
    ASSERT_EQ(LinesOf(notices, lines).size(), 1u);
    EXPECT_EQ(lines[0], line);

    held::Press(server, KeyRight);
    held::Press(server, KeyS);
    EXPECT_EQ(LinesOf(notices, lines).size(), 2u) << "said again after another key";

    holder.reset();
    const auto peer = RawPeerOf(server, settings.port);
    EXPECT_EQ(server.State(), NetServer);
    EXPECT_EQ(LinesOf(notices, lines).size(), 2u) << lines.back();
}

// C that fails in every frame, refused, unanswered or called off by the player, says nothing:
// the client stays alone and tries again.
TEST(NetworkFailures, FailedConnectSaysNothing) {
    SilentServer silent;
    struct Case {
        unsigned short port;
        int frames;
        int giveUpAt;  // 0: the player never gives up
    };
    const Case cases[] = {
        {FreePort(), 30, 0},
        {silent.port, 3, 0},
        {silent.port, 3, 1},
    };
    for (const Case& c : cases) {
        NetSettings settings;
        settings.port = c.port;
        settings.connectLimit = 100ms;
        NoticeQueue notices;
        NetworkRun run;
        run.notices = &notices;
        Network client(settings, &run);
        for (int frame = 0; frame < c.frames; ++frame) {
            CountingWatch watch(c.giveUpAt > 0 ? c.giveUpAt : 1000);
            held::Press(client, frame % 2 ? -KeyC : KeyC, &watch);
        }
        EXPECT_EQ(client.State(), NetStopped);
        EXPECT_TRUE(notices.Take().empty()) << "port " << c.port;
    }
}

}  // namespace
