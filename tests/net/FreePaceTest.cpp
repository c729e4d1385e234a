#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/KeyCodes.h"
#include "net/Network.h"
#include "support/FreePort.h"
#include "support/HeldCalls.h"

namespace {

using namespace ostrelvale;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One side's frames for a span: the record of each frame is its number as the place, as a copy
// of ours writes it; what came of the other side is gathered, record by record.
struct Side {
    std::vector<int> received;  // the x of every record, in order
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
        for (const PositionMessage& record : news.records) side.received.push_back(record.x);
        if (news.reply) side.received.push_back(PositionMessage::Parse(*news.reply).x);
        std::this_thread::sleep_for(33ms);
    }
    side.ownPace = network.AtOwnPace();
    return side;
}

TEST(FreePace, TwoCopiesOfOursLeaveLockstepAndMissNoRecord) {
    NetSettings net;
    net.port = FreePort();
    Network server(net), client(net);
    // The server is connected once the client's first record has come.
    auto serverSide = std::async(std::launch::async, [&server] {
        held::Press(server, KeyS);
        return PlayFor(server, 2500ms);
    });
    for (int frame = 0; frame < 300 && !client.IsConnected(); ++frame) held::Press(client, KeyC);
    ASSERT_TRUE(client.IsConnected());
    const Side clientSide = PlayFor(client, 2500ms);
    const Side fromServer = serverSide.get();
    EXPECT_TRUE(clientSide.ownPace);
    EXPECT_TRUE(fromServer.ownPace);
    for (const Side* side : {&clientSide, &fromServer}) {
        ASSERT_FALSE(side->received.empty());
        for (std::size_t i = 0; i < side->received.size(); ++i)
            ASSERT_EQ(side->received[i], static_cast<int>(i)) << "record " << i;
    }
}

}  // namespace
