#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "common/KeyCodes.h"
#include "net/Network.h"
#include "support/FreePort.h"
#include "support/HeldCalls.h"
#include "support/Loopback.h"

namespace {

using namespace ostrelvale;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A peer that answers every frame but reads nothing for its first frames, so that the copy's
// socket fills and takes its records only in part, and then reads all it can.
struct SlowReader {
    std::string got;

    void Play(unsigned short port, std::size_t wanted, const std::atomic<bool>& done) {
        loopback::Socket socket = loopback::None;
        for (int attempt = 0; attempt < 500 && socket == loopback::None; ++attempt) {
            socket = loopback::Connect(port);
            if (socket == loopback::None) std::this_thread::sleep_for(10ms);
        }
        ASSERT_NE(socket, loopback::None);
        const std::string reply = "1:1:11";
        const auto start = Clock::now();
        auto nextReply = start;
        while (!done && got.size() < wanted && Clock::now() - start < 10s) {
            if (Clock::now() >= nextReply) {
                loopback::Send(socket, reply.data(), reply.size());
                nextReply += 20ms;
            }
            if (Clock::now() - start < 1s) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            if (!loopback::Readable(socket, 1)) continue;
            char buffer[65536];
            const long long count = loopback::Receive(socket, buffer, sizeof buffer);
            if (count <= 0) break;
            got.append(buffer, static_cast<std::size_t>(count));
        }
        loopback::Close(socket);
    }
};

// What the socket does not take of a record goes first at the next chance: a peer that stops
// reading until the copy's socket is full, then reads, gets every record whole and in order,
// none cut short and none fused with another's remains.
TEST(Link, ARecordTheSocketTakesInPartArrivesWholeAndInOrder) {
    NetSettings net;
    net.port = FreePort();
    Network copy(net);
    std::string expected;
    std::vector<std::string> records;
    for (int frame = 0; frame < 40; ++frame) {
        records.push_back(std::to_string(frame) + ":0:53" +
                          std::string(200 * 1024, static_cast<char>('a' + frame % 26)));
        expected += records.back();
    }
    std::atomic<bool> done{false};
    SlowReader peer;
    auto playing =
        std::async(std::launch::async, [&] { peer.Play(net.port, expected.size(), done); });
    held::Press(copy, KeyS);
    ASSERT_TRUE(copy.IsConnected());
    for (const std::string& record : records) held::Exchange(copy, record);
    // Small records after them, until the peer has all it waits for.
    for (int frame = 0; frame < 1000 && playing.wait_for(0s) != std::future_status::ready; ++frame)
        held::Exchange(copy, "0:0:53");
    done = true;
    playing.get();
    ASSERT_GE(peer.got.size(), expected.size());
    EXPECT_TRUE(peer.got.compare(0, expected.size(), expected) == 0)
        << "the records came cut or out of order";
}

}  // namespace
