/*
 * Exercises Sockets::Wait on real loopback sockets, with each kind of handle the tests watch:
 * datagram sockets, an accepted connection and a Waker. Each test makes a handle ready, waits,
 * looks at the flags Wait left in the Watch, then takes away the cause and waits again. The same
 * Watch objects are reused, so stale flags from an earlier wait would show.
 */
#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/TcpSocket.hpp>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "net/Connection.h"
#include "net/DatagramSocket.h"
#include "net/Listener.h"
#include "net/Sockets.h"
#include "net/Waker.h"

namespace {

using namespace ostrelvale;
using Waited = Sockets::Waited;

// Long enough for the loopback however busy the machine; a wait that works ends far sooner.
constexpr std::chrono::milliseconds Deadline{5000};

TEST(Sockets, AWaitOnSeveralHandlesSaysWhichIsReadable) {
    // Port 0 lets the system choose a free port, so the sender has to ask told for its own.
    DatagramSocket quiet, told, sender;
    ASSERT_EQ(quiet.Open(0, sf::IpAddress::LocalHost), 0);
    ASSERT_EQ(told.Open(0, sf::IpAddress::LocalHost), 0);
    ASSERT_EQ(sender.Open(0, sf::IpAddress::LocalHost), 0);
    const char byte = 'x';
    ASSERT_EQ(sender.send(&byte, 1, sf::IpAddress::LocalHost, told.getLocalPort()),
              sf::Socket::Done);

    std::vector<Sockets::Watch> watches = {Sockets::Watch::Reading(quiet.Handle()),
                                           Sockets::Watch::Reading(told.Handle())};
    ASSERT_EQ(Sockets::Wait(watches, Deadline), Waited::Ready);
    EXPECT_FALSE(watches[0].readable);
    EXPECT_TRUE(watches[1].readable);
    EXPECT_FALSE(watches[1].closed);

    // Once read, neither is: the wait runs to its limit and says so.
    char read = 0;
    std::size_t count = 0;
    sf::IpAddress from;
    unsigned short fromPort = 0;
    ASSERT_EQ(told.receive(&read, 1, count, from, fromPort), sf::Socket::Done);
    EXPECT_EQ(fromPort, sender.getLocalPort());
    // Nothing is pending now, so this wait runs its full 20 ms, and the flag set for told by the
    // first wait must be cleared.
    EXPECT_EQ(Sockets::Wait(watches, std::chrono::milliseconds(20)), Waited::TimedOut);
    EXPECT_FALSE(watches[0].readable);
    EXPECT_FALSE(watches[1].readable);
}

TEST(Sockets, APeersCloseIsSeenOnceWhatItSentIsRead) {
    Listener listener;
    ASSERT_EQ(listener.Listen(0, sf::IpAddress::LocalHost), sf::Socket::Done);
    sf::TcpSocket peer;
    ASSERT_EQ(peer.connect(sf::IpAddress::LocalHost, listener.getLocalPort()), sf::Socket::Done);
    Connection accepted;
    ASSERT_EQ(listener.accept(accepted), sf::Socket::Done);
    EXPECT_FALSE(Sockets::ReachesItself(accepted.Handle()));
    EXPECT_FALSE(accepted.PeerHasLeft());

    ASSERT_EQ(peer.send("hi", 2), sf::Socket::Done);
    Sockets::Watch watch = Sockets::Watch::Reading(accepted.Handle());
    ASSERT_EQ(Sockets::Wait(watch, Deadline), Waited::Ready);
    char bytes[2] = {};
    std::size_t count = 0;
    ASSERT_EQ(accepted.receive(bytes, sizeof bytes, count), sf::Socket::Done);
    ASSERT_EQ(count, 2u);
    // Having nothing left to read must not be taken for a close.
    EXPECT_FALSE(accepted.PeerHasLeft()) << "a peer that sent and stays is there";

    peer.disconnect();
    ASSERT_EQ(Sockets::Wait(watch, Deadline), Waited::Ready);
    // A close may be reported as readable, as closed or as both, so either flag will do.
    EXPECT_TRUE(watch.readable || watch.closed);
    EXPECT_TRUE(accepted.PeerHasLeft());
}

TEST(Sockets, TheWakerWakesAWaitFromAnotherThreadUntilDrained) {
    Waker waker;
    ASSERT_NE(waker.Handle(), Sockets::NoHandle);
    Sockets::Watch watch = Sockets::Watch::Reading(waker.Handle());
    EXPECT_EQ(Sockets::Wait(watch, std::chrono::milliseconds(0)), Waited::TimedOut);

    const auto began = std::chrono::steady_clock::now();
    // Two wakes, so that the single Drain below is shown to take more than one.
    std::thread worker([&waker] {
        waker.Wake();
        waker.Wake();
    });
    const Waited waited = Sockets::Wait(watch, Deadline);
    // Joined before the assertion, since returning with the thread unjoined would terminate the
    // program. It also puts both wakes before the Drain.
    worker.join();
    ASSERT_EQ(waited, Waited::Ready);
    EXPECT_TRUE(watch.readable);
    EXPECT_LT(std::chrono::steady_clock::now() - began, Deadline);

    // Every wake before the drain is taken by it.
    waker.Drain();
    // A limit of zero only looks at the present state, so a wake left behind would show at once.
    EXPECT_EQ(Sockets::Wait(watch, std::chrono::milliseconds(0)), Waited::TimedOut);
    EXPECT_FALSE(watch.readable);
}

}  // namespace
