#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/KeyCodes.h"
#include "net/DiscoveryBeacon.h"
#include "net/DiscoverySearch.h"
#include "net/DiscoveryWords.h"
#include "net/Network.h"
#include "support/FreePort.h"
#include "support/HeldCalls.h"

namespace {

using namespace ostrelvale;
using namespace std::chrono_literals;

constexpr std::uint32_t Loopback = 0x7f000001;   // 127.0.0.1, this machine's own address
constexpr std::uint32_t Neighbour = 0x7f000002;  // 127.0.0.2, standing in for another one
constexpr std::uint32_t Outsider = 0x7f000101;   // 127.0.1.1, outside 127.0.0.0/24

sockaddr_in AddressOf(std::uint32_t host, unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(host);
    return address;
}

// A UDP socket of the test's, bound to an address of the loopback network.
class UdpEnd {
public:
    explicit UdpEnd(std::uint32_t host, unsigned short port = 0) {
        const sockaddr_in address = AddressOf(host, port);
        EXPECT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~UdpEnd() { ::close(socket_); }
    UdpEnd(const UdpEnd&) = delete;
    UdpEnd& operator=(const UdpEnd&) = delete;

    // From now on sends go there, and only its datagrams come in; a closed port there is then
    // reported at the next receive.
    void ConnectTo(std::uint32_t host, unsigned short port) {
        const sockaddr_in address = AddressOf(host, port);
        ASSERT_EQ(::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                  0);
    }
    void Send(std::string_view text) { ::send(socket_, text.data(), text.size(), 0); }
    void SendTo(std::string_view text, const sockaddr_in& to) {
        ::sendto(socket_, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
    }

    struct Received {
        std::string text;
        sockaddr_in from{};
    };
    // The next datagram within the time; nothing when none came or the port was closed
    // (refused() then says so).
    std::optional<Received> Receive(std::chrono::milliseconds within) {
        pollfd entry{socket_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(within.count())) != 1) return std::nullopt;
        Received received;
        char buffer[256];
        socklen_t size = sizeof received.from;
        const ssize_t length = ::recvfrom(socket_, buffer, sizeof buffer, MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&received.from), &size);
        if (length < 0) {
            refused = errno == ECONNREFUSED;
            return std::nullopt;
        }
        received.text.assign(buffer, static_cast<std::size_t>(length));
        return received;
    }
    unsigned short Port() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }

    bool refused = false;

private:
    int socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
};

// Lets a wait go on, counting the questions, until the test calls it off; after about five
// seconds in any case, so that a server that never gets its partner fails the test.
class HeldWatch : public held::Player {
public:
    bool GivesUp() override {
        ++checks;
        return callOff || std::chrono::steady_clock::now() > giveUpAt_;
    }
    std::atomic<int> checks{0};
    std::atomic<bool> callOff{false};

private:
    const std::chrono::steady_clock::time_point giveUpAt_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(5);
};

// A copy's server waiting after S on a thread of its own until a partner comes, or the wait is
// called off.
class WaitingServer {
public:
    explicit WaitingServer(Network& network)
        : waiting_(std::async(std::launch::async,
                              [&network, this] { held::Press(network, KeyS, &watch); })) {}
    ~WaitingServer() {
        watch.callOff = true;
        Join();
    }
    // Until the wait ends by itself.
    void Join() {
        if (waiting_.valid()) waiting_.get();
    }
    HeldWatch watch;

private:
    std::future<void> waiting_;
};

// Asks the copy at the port from another address of this machine's loopback network; the
// answer, if any comes within two seconds.
std::optional<std::string> Ask(unsigned short port, bool& refused) {
    UdpEnd asker(Neighbour);
    asker.ConnectTo(Loopback, port);
    asker.Send(DiscoveryWords::Query);
    const auto answer = asker.Receive(2000ms);
    refused = asker.refused;
    if (!answer) return std::nullopt;
    return answer->text;
}

// Asks until the waiting copy answers: its wait has begun.
bool Answers(unsigned short port) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool refused = false;
        if (const auto answer = Ask(port, refused)) return *answer == DiscoveryWords::Answer(port);
        if (!refused) return false;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class DiscoveryTest : public ::testing::Test {
protected:
    // Plain copies, in lockstep, so that the records are exactly those sent.
    DiscoveryTest() {
        net_.port = FreePort();
        net_.answerQueries = true;
    }
    NetSettings net_;
};

// Only a copy waiting after S answers: not one that was never asked to serve, not one that has
// its partner, not one that stopped.
TEST_F(DiscoveryTest, OnlyAWaitingServerAnswers) {
    Network server(net_), client(net_);
    bool refused = false;
    EXPECT_FALSE(Ask(net_.port, refused));
    EXPECT_TRUE(refused) << "a copy that never served listens for queries";
    {
        WaitingServer waiting(server);
        ASSERT_TRUE(Answers(net_.port));
        for (int frame = 0; frame < 500 && !client.IsConnected(); ++frame) {
            held::Press(client, KeyC);
            if (!client.IsConnected()) std::this_thread::sleep_for(10ms);
        }
        auto reply =
            std::async(std::launch::async, [&client] { return held::Exchange(client, "1:1:11"); });
        waiting.Join();
        ASSERT_EQ(server.State(), NetServer);
        EXPECT_EQ(held::Exchange(server, "2:2:51"), "1:1:11");
        EXPECT_EQ(reply.get(), "2:2:51");
    }
    refused = false;
    EXPECT_FALSE(Ask(net_.port, refused));
    EXPECT_TRUE(refused) << "a copy with its partner answers";
    held::Press(server, KeyA);
    refused = false;
    EXPECT_FALSE(Ask(net_.port, refused));
    EXPECT_TRUE(refused) << "a stopped copy answers";
}

// A copy not asked to be found (a plain one, or the first of --pair) answers no query while
// its S waits: the port that a copy asked to answer would listen on is closed.
TEST_F(DiscoveryTest, AServerNotAskedToBeFoundAnswersNoQuery) {
    NetSettings plain = net_;
    plain.answerQueries = false;
    Network server(plain);
    WaitingServer waiting(server);
    bool refused = false;
    EXPECT_FALSE(Ask(net_.port, refused));
    EXPECT_TRUE(refused) << "a plain copy listens for queries";
}

// Anything but the exact query, and the query from this machine's own address, goes
// unanswered; the exact query from elsewhere, sent after them all, is answered.
TEST_F(DiscoveryTest, OnlyTheExactQueryFromAnotherMachineIsAnswered) {
    Network server(net_);
    WaitingServer waiting(server);
    ASSERT_TRUE(Answers(net_.port));

    const std::string query(DiscoveryWords::Query);
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t from;
    };
    const Case unanswered[] = {
        {"empty", "", Neighbour},
        {"cut short", query.substr(0, query.size() - 1), Neighbour},
        {"one byte more", query + " ", Neighbour},
        {"twice", query + query, Neighbour},
        {"another version", "OSTRELVALE?2" + query.substr(12), Neighbour},
        {"lower case", "ostrelvale?1 who waits", Neighbour},
        {"an answer", DiscoveryWords::Answer(net_.port), Neighbour},
        {"from this machine's own address", query, Loopback},
    };
    std::vector<std::unique_ptr<UdpEnd>> askers;
    for (const Case& c : unanswered) {
        askers.push_back(std::make_unique<UdpEnd>(c.from));
        askers.back()->SendTo(c.text, AddressOf(Loopback, net_.port));
    }
    UdpEnd proper(Neighbour);
    proper.SendTo(query, AddressOf(Loopback, net_.port));
    const auto answer = proper.Receive(2000ms);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->text, DiscoveryWords::Answer(net_.port));
    // The copy reads its queries in order, so every one before was dealt with by now.
    for (std::size_t i = 0; i < askers.size(); ++i)
        EXPECT_FALSE(askers[i]->Receive(0ms)) << unanswered[i].name;
}

// Ten thousand queries in a second get a few answers, and the wait goes on hearing the player
// all the while; a client that comes in the middle of it gets in.
TEST_F(DiscoveryTest, AFloodGetsFewAnswersAndTheWaitGoesOn) {
    Network server(net_);
    WaitingServer waiting(server);
    ASSERT_TRUE(Answers(net_.port));
    UdpEnd flooder(Neighbour);
    const int checksBefore = waiting.watch.checks;
    const auto start = std::chrono::steady_clock::now();
    for (int burst = 0; burst < 100; ++burst) {
        for (int query = 0; query < 100; ++query)
            flooder.SendTo(DiscoveryWords::Query, AddressOf(Loopback, net_.port));
        std::this_thread::sleep_until(start + burst * 10ms);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int checks = waiting.watch.checks - checksBefore;
    int answers = 0;
    while (flooder.Receive(200ms)) ++answers;
    EXPECT_GE(answers, 1);
    EXPECT_LE(answers,
              DiscoveryBeacon::AnswerBurst + DiscoveryBeacon::AnswersPerSecond * seconds + 1)
        << "in " << seconds << " s";
    // One question every 50 ms: a liveness bound, far below that.
    EXPECT_GE(checks, 10) << "the player was not heard during the flood";

    auto flood = std::async(std::launch::async, [&flooder, this] {
        for (int query = 0; query < 5000; ++query)
            flooder.SendTo(DiscoveryWords::Query, AddressOf(Loopback, net_.port));
    });
    Network client(net_);
    for (int frame = 0; frame < 500 && !client.IsConnected(); ++frame) {
        held::Press(client, KeyC);
        if (!client.IsConnected()) std::this_thread::sleep_for(10ms);
    }
    auto reply =
        std::async(std::launch::async, [&client] { return held::Exchange(client, "1:1:11"); });
    flood.get();
    waiting.Join();
    ASSERT_EQ(server.State(), NetServer);
    EXPECT_EQ(held::Exchange(server, "2:2:51"), "1:1:11");
    EXPECT_EQ(reply.get(), "2:2:51");
}

// A sender that floods uses up its own few answers, not the others': a joiner that asks right
// behind a burst of its queries, more than all senders together get at once, is answered.
TEST_F(DiscoveryTest, EachSenderHasAnswersOfItsOwn) {
    Network server(net_);
    WaitingServer waiting(server);
    ASSERT_TRUE(Answers(net_.port));
    UdpEnd flooder(0x7f000004), joiner(0x7f000003);  // two more machines
    const sockaddr_in copy = AddressOf(Loopback, net_.port);
    for (int query = 0; query < 3 * DiscoveryBeacon::AnswerBurst; ++query)
        flooder.SendTo(DiscoveryWords::Query, copy);
    joiner.SendTo(DiscoveryWords::Query, copy);
    EXPECT_TRUE(joiner.Receive(2000ms)) << "the flood used up the joiner's answer";
    int flooderAnswers = 0;
    while (flooder.Receive(200ms)) ++flooderAnswers;
    EXPECT_GE(flooderAnswers, 1);
    EXPECT_LE(flooderAnswers, DiscoveryBeacon::SenderBurst + 1) << "one more for the time taken";
}

// Queries forged from a hundred addresses of the network, two thousand a second, take their
// turns, not a joiner's: a joiner that asks once a second is answered within the time a round
// of them takes, and all the answers together stay within the budget.
TEST_F(DiscoveryTest, AJoinerIsAnsweredInItsTurnUnderAFloodFromManyAddresses) {
    Network server(net_);
    WaitingServer waiting(server);
    ASSERT_TRUE(Answers(net_.port));
    constexpr int Senders = 100;
    std::vector<std::unique_ptr<UdpEnd>> flooders;
    for (std::uint32_t sender = 0; sender < Senders; ++sender)
        flooders.push_back(std::make_unique<UdpEnd>(0x7f000a00 + sender));  // 127.0.10.x
    UdpEnd joiner(0x7f000003);
    const sockaddr_in copy = AddressOf(Loopback, net_.port);
    const auto round = std::chrono::duration<double>(Senders / DiscoveryBeacon::AnswersPerSecond);
    const auto start = std::chrono::steady_clock::now();
    // The joiner first asks once the flood has used up every burst.
    auto tick = start, ask = start + 1s;
    const auto deadline = ask + round + 1s;
    std::optional<std::chrono::steady_clock::duration> answeredAfter;
    for (std::size_t next = 0; !answeredAfter && tick < deadline; tick += 10ms) {
        if (tick >= ask) {
            joiner.SendTo(DiscoveryWords::Query, copy);
            ask += 1s;
        }
        for (int query = 0; query < 20; ++query, ++next)
            flooders[next % Senders]->SendTo(DiscoveryWords::Query, copy);
        if (joiner.Receive(0ms)) answeredAfter = std::chrono::steady_clock::now() - (start + 1s);
        std::this_thread::sleep_until(tick);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(answeredAfter) << "the joiner was not answered in " << seconds - 1 << " s";
    int answers = 0;
    for (const auto& flooder : flooders)
        while (flooder->Receive(0ms)) ++answers;
    EXPECT_LE(answers,
              DiscoveryBeacon::AnswerBurst + DiscoveryBeacon::AnswersPerSecond * seconds + 1)
        << "in " << seconds << " s";
}

// A stand-in for the waiting servers of the local network: the search's networks are the
// loopback one, 127.0.0.0/24, whose broadcast address reaches this socket.
class SearchTest : public ::testing::Test {
protected:
    SearchTest()
        : port_(FreePort()), server_(INADDR_ANY, port_), search_([] {
              return std::vector<LocalNetwork>{{Loopback, 0xffffff00}};
          }) {}

    // The search's query as the server sees it.
    std::optional<UdpEnd::Received> NextQuery() { return server_.Receive(2000ms); }

    // Looks until the search finds a server, for up to two seconds.
    std::optional<FoundServer> LookUntilFound() {
        for (int look = 0; look < 200; ++look) {
            if (auto found = search_.Look(port_)) return found;
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    unsigned short port_;
    UdpEnd server_;
    DiscoverySearch search_;
};

TEST_F(SearchTest, AsksOnceASecondAtMost) {
    for (int look = 0; look < 50; ++look) EXPECT_FALSE(search_.Look(port_));
    const auto query = NextQuery();
    ASSERT_TRUE(query);
    EXPECT_EQ(query->text, DiscoveryWords::Query);
    EXPECT_FALSE(server_.Receive(0ms)) << "asked again within the second";
    // A new search asks at once.
    search_.Stop();
    EXPECT_FALSE(search_.Look(port_));
    EXPECT_TRUE(server_.Receive(2000ms));
}

// Answers that are malformed, name port 0, are larger than the query, are no answer at all or
// come from outside the network asked are passed over; the proper answer after them is taken.
TEST_F(SearchTest, TakesOnlyAProperAnswerFromTheNetworkAsked) {
    EXPECT_FALSE(search_.Look(port_));
    const auto query = NextQuery();
    ASSERT_TRUE(query);
    const sockaddr_in searcher = query->from;

    UdpEnd outsider(Outsider);
    outsider.SendTo(DiscoveryWords::Answer(5555), searcher);
    const std::string query_(DiscoveryWords::Query);
    const std::string ignored[] = {
        "OSTRELVALE!1 0",
        "OSTRELVALE!1 04567",
        "OSTRELVALE!1 65536",
        "OSTRELVALE!1 4567x",
        "OSTRELVALE!1 ",
        "OSTRELVALE!2 4567",
        "OSTRELVALE!1 4567" + std::string(query_.size() + 1 - 17, ' '),
        query_,
        "GET / HTTP/1.0\r\n\r\n",
    };
    for (const std::string& answer : ignored) server_.SendTo(answer, searcher);
    server_.SendTo(DiscoveryWords::Answer(4321), searcher);

    const auto found = LookUntilFound();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->address, sf::IpAddress::LocalHost);
    EXPECT_EQ(found->port, 4321);
}

// A server on any port is found, whatever the number of its digits.
TEST_F(SearchTest, FindsAServerOnAnyPort) {
    const unsigned short ports[] = {1, 9, 10, 99, 443, 4567, 10000, 65535};
    for (const unsigned short port : ports) {
        SCOPED_TRACE(port);
        search_.Stop();
        EXPECT_FALSE(search_.Look(port_));
        const auto query = NextQuery();
        ASSERT_TRUE(query);
        server_.SendTo(DiscoveryWords::Answer(port), query->from);
        const auto found = LookUntilFound();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->port, port);
    }
}

}  // namespace
