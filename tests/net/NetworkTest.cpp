#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "common/KeyCodes.h"
#include "net/Network.h"

namespace {

using namespace ostrelvale;

using namespace std::chrono_literals;

// Presses C on the client frame after frame, as a held key does, until it connects.
bool ConnectClient(Network& client) {
    for (int frame = 0; frame < 500 && !client.IsConnected(); ++frame) {
        client.HandleKey(KeyC);
        if (!client.IsConnected()) std::this_thread::sleep_for(10ms);
    }
    return client.IsConnected();
}

// A server left waiting in accept would block the test for ever when the client failed:
// a stand-in connects, so the accept returns and the test ends with its failure.
void ReleaseAccept() {
    sf::TcpSocket standIn;
    standIn.connect(sf::IpAddress::LocalHost, NetworkPort, sf::seconds(1));
}

// Makes the server wait in accept on a thread of its own and connects the client to it.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE.
void Connect(Network& server, Network& client) {
    auto accepted = std::async(std::launch::async, [&server] { server.HandleKey(KeyS); });
    const bool connected = ConnectClient(client);
    if (!connected) ReleaseAccept();
    accepted.get();
    ASSERT_TRUE(connected);
    ASSERT_EQ(server.State(), NetServer);
    ASSERT_EQ(client.State(), NetClient);
}

// A bare socket standing in for the other copy of the game.
std::unique_ptr<sf::TcpSocket> RawPeerOf(Network& server) {
    auto peer = std::make_unique<sf::TcpSocket>();
    auto accepted = std::async(std::launch::async, [&server] { server.HandleKey(-KeyS); });
    sf::Socket::Status status = sf::Socket::Error;
    for (int i = 0; i < 500 && status != sf::Socket::Done; ++i) {
        status = peer->connect(sf::IpAddress::LocalHost, NetworkPort);
        if (status != sf::Socket::Done) std::this_thread::sleep_for(10ms);
    }
    if (status != sf::Socket::Done) ReleaseAccept();
    accepted.get();
    EXPECT_EQ(status, sf::Socket::Done);
    EXPECT_TRUE(server.IsConnected());
    return peer;
}

// Both sides exchange one record at the same time; each must get the other's.
void ExchangeBothWays(Network& server, Network& client) {
    auto fromClient =
        std::async(std::launch::async, [&server] { return server.Exchange("1:1:51"); });
    auto fromServer =
        std::async(std::launch::async, [&client] { return client.Exchange("2:2:11"); });
    EXPECT_EQ(fromClient.get(), "2:2:11");
    EXPECT_EQ(fromServer.get(), "1:1:51");
}

// A client that connects and leaves at once; true when its connect got through.
bool ConnectAndLeave() {
    sf::TcpSocket ghost;
    const bool through = ghost.connect(sf::IpAddress::LocalHost, NetworkPort,
                                       sf::milliseconds(500)) == sf::Socket::Done;
    ghost.disconnect();
    return through;
}

std::string ReceiveFrom(sf::TcpSocket& socket) {
    char buffer[256];
    std::size_t count = 0;
    socket.receive(buffer, sizeof buffer, count);
    return std::string(buffer, count);
}

TEST(Network, NewNetworkIsStoppedAndIgnoresStop) {
    Network network;
    EXPECT_FALSE(network.IsConnected());
    network.HandleKey(KeyA);
    network.HandleKey(-KeyA);
    network.HandleKey(KeyLeft);
    EXPECT_EQ(network.State(), NetStopped);
}

TEST(Network, ClientWithoutServerStaysStoppedAndNeverReachesItself) {
    Network client;
    for (int frame = 0; frame < 5; ++frame) client.HandleKey(KeyC);
    EXPECT_EQ(client.State(), NetStopped);

    // A former server must not connect to itself either. (Its listener no longer listens once
    // it is connected; before, it listened on after A, and C had to close it first.)
    Network server, other;
    ASSERT_NO_FATAL_FAILURE(Connect(server, other));
    server.HandleKey(KeyA);
    other.HandleKey(KeyA);
    server.HandleKey(KeyC);
    EXPECT_EQ(server.State(), NetStopped);
}

TEST(Network, ConnectedCopiesExchangeInLockstep) {
    Network server, client;
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));

    // Keys other than A change nothing while connected.
    for (std::int32_t key : {KeyC, KeyS, -KeyC, -KeyS, KeyUp}) {
        server.HandleKey(key);
        client.HandleKey(key);
    }
    ASSERT_TRUE(server.IsConnected() && client.IsConnected());

    // Each side sends its records frame by frame and stops after its own last frame, which
    // also frees the other side if it still waits for a record that will not come.
    auto run = [](Network& network, char tag) {
        std::string received;
        for (int frame = 0; frame < 50; ++frame)
            received += network.Exchange(tag + std::to_string(frame));
        network.HandleKey(KeyA);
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
TEST(Network, ExchangeSendsExactlyTheRecordAndReturnsExactlyWhatArrived) {
    Network server;
    auto peer = RawPeerOf(server);
    ASSERT_FALSE(HasFailure());
    const std::size_t filler = 200;
    ASSERT_EQ(peer->send(std::string(filler, 'x').data(), filler), sf::Socket::Done);
    EXPECT_EQ(server.Exchange("655:418:14"), std::string(Network::ReceiveLimit, 'x'));
    EXPECT_EQ(ReceiveFrom(*peer), "655:418:14");
    EXPECT_EQ(server.Exchange("1:2:3"), std::string(filler - Network::ReceiveLimit, 'x'));

    ASSERT_EQ(peer->send("8:418:1", 7), sf::Socket::Done);
    EXPECT_EQ(server.Exchange("320:240:53"), "8:418:1");
    EXPECT_EQ(ReceiveFrom(*peer), "1:2:3320:240:53");
}

TEST(Network, PeerGoneGivesEmptyRepliesAtOnceAndNoSignal) {
    Network server;
    auto peer = RawPeerOf(server);
    ASSERT_FALSE(HasFailure());
    peer->disconnect();
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(server.Exchange("655:418:14"), "");  // the sends hit a closed socket
    }
    EXPECT_TRUE(server.IsConnected()) << "stays connected until A";
    server.HandleKey(KeyA);
    EXPECT_FALSE(server.IsConnected());
}

TEST(Network, AfterAStopTheServerWaitsForTheNextClient) {
    Network server, first, second;
    ASSERT_NO_FATAL_FAILURE(Connect(server, first));
    server.HandleKey(KeyA);
    first.HandleKey(KeyA);
    ASSERT_NO_FATAL_FAILURE(Connect(server, second));
}

TEST(Network, ServerAgainRightAfterAConnectionEnded) {
    {
        Network client, server;  // the server goes first and leaves its port in TIME_WAIT
        ASSERT_NO_FATAL_FAILURE(Connect(server, client));
        auto reply = std::async(std::launch::async, [&client] { return client.Exchange("1:1:1"); });
        EXPECT_EQ(server.Exchange("2:2:2"), "1:1:1");
        EXPECT_EQ(reply.get(), "2:2:2");
    }
    Network server, client;
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
}

TEST(Network, ClientThatFailedLetsTheOtherCopyServe) {
    Network client, server;
    client.HandleKey(KeyC);
    ASSERT_EQ(client.State(), NetStopped);
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
}

TEST(Network, AStoppedCopyDoesNotListen) {
    Network server, client;
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
    EXPECT_FALSE(ConnectAndLeave()) << "a connected copy listens";
    server.HandleKey(KeyA);
    client.HandleKey(KeyA);
    EXPECT_FALSE(ConnectAndLeave()) << "a stopped copy listens";
}

// Clients that came and went while the copy was stopped are never taken for the companion.
TEST(Network, ServingAgainTakesALiveClientNotAGhost) {
    Network server, first, real;
    ASSERT_NO_FATAL_FAILURE(Connect(server, first));
    server.HandleKey(KeyA);
    first.HandleKey(KeyA);
    for (int ghost = 0; ghost < 50; ++ghost) ConnectAndLeave();
    ASSERT_NO_FATAL_FAILURE(Connect(server, real));
    ExchangeBothWays(server, real);
}

// A third copy pressing C while two play is refused at once: it never waits in a backlog for
// a record, never shows a companion. Once the server stops and serves again, it gets through.
TEST(Network, AThirdCopyIsTurnedAwayWhileTwoPlay) {
    Network server, client, third;
    ASSERT_NO_FATAL_FAILURE(Connect(server, client));
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 10; ++frame) third.HandleKey(KeyC);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "C waited";
    EXPECT_EQ(third.State(), NetStopped);
    EXPECT_FALSE(ConnectAndLeave());
    ExchangeBothWays(server, client);  // the two still play together

    server.HandleKey(KeyA);
    client.HandleKey(KeyA);
    ASSERT_NO_FATAL_FAILURE(Connect(server, third));
    ExchangeBothWays(server, third);
}

// The listener itself drops connections whose peer has already gone, even one that sent a
// record first, and returns the live one queued behind them.
TEST(Listener, AcceptLiveDropsConnectionsWhosePeerHasLeft) {
    Listener listener;
    ASSERT_EQ(listener.Listen(NetworkPort), sf::Socket::Done);
    sf::TcpSocket closed, sentAndClosed, live;
    ASSERT_EQ(closed.connect(sf::IpAddress::LocalHost, NetworkPort), sf::Socket::Done);
    closed.disconnect();
    ASSERT_EQ(sentAndClosed.connect(sf::IpAddress::LocalHost, NetworkPort), sf::Socket::Done);
    ASSERT_EQ(sentAndClosed.send("1:2:11", 6), sf::Socket::Done);
    sentAndClosed.disconnect();
    ASSERT_EQ(live.connect(sf::IpAddress::LocalHost, NetworkPort), sf::Socket::Done);
    std::this_thread::sleep_for(100ms);  // the two ghosts' ends have arrived

    Connection accepted;
    ASSERT_EQ(listener.AcceptLive(accepted), sf::Socket::Done);
    EXPECT_EQ(accepted.getRemotePort(), live.getLocalPort());
    ASSERT_EQ(live.send("3:4:51", 6), sf::Socket::Done);
    char buffer[16];
    std::size_t count = 0;
    ASSERT_EQ(accepted.receive(buffer, sizeof buffer, count), sf::Socket::Done);
    EXPECT_EQ(std::string(buffer, count), "3:4:51");
}

}  // namespace
