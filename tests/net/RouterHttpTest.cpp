/*
 * Checks RouterHttp first on fixed texts and then over real loopback connections. The first tests
 * hand answers to Whole and addresses to Address::Parse, so no socket is involved. The others
 * start a Device, whose thread takes one connection, reads the request and runs the answer
 * function it was given, while the test thread calls Get on its Url. Leaving the Device's scope
 * joins that thread, so whatever the answer function wrote may be read afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "net/RouterHttp.h"
#include "support/Loopback.h"

namespace {

using namespace ostrelvale;
using Clock = std::chrono::steady_clock;

// Whole answers, and answers that are not whole yet or never will be.
TEST(RouterHttp, AnAnswerIsWholeOnlyWhenAllItsBodyHasCome) {
    // ended tells Whole whether the connection has closed, after which nothing more can come. An
    // empty body means that Whole must return no reply at all.
    struct Case {
        const char* received;
        bool ended;
        std::optional<std::string> body;
    };
    // In the full chunked answer, size 5 takes "hello", size 3 takes ", w" with the text after its
    // semicolon passed over, and size 0 ends the body as "hello, w". A Content-Length of 5
    // likewise keeps only the first five bytes of a longer text. With neither header the body runs
    // to the close, so the same text is whole only once ended is true.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, "hello"},
        {"HTTP/1.1 200 OK\r\ncontent-length:  5 \r\n\r\nhello, and more", false, "hello"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nhello", false, std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nhello", true, std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nhello", true, std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", true, std::nullopt},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\n, "
         "w\r\n0\r\n\r\n",
         false, "hello, w"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n", true, std::nullopt},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", true,
         std::nullopt},
        {"HTTP/1.0 200 OK\r\nServer: old\r\n\r\nto the close", false, std::nullopt},
        {"HTTP/1.0 200 OK\r\nServer: old\r\n\r\nto the close", true, "to the close"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", false, std::nullopt},
        {"SSH-2.0-OpenSSH\r\n\r\n", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<RouterHttp::Reply> reply = RouterHttp::Whole(c.received, c.ended);
        // Stops the test on a mismatch, so c.body is known to hold a value wherever reply does.
        ASSERT_EQ(reply.has_value(), c.body.has_value()) << c.received;
        if (reply) {
            EXPECT_EQ(reply->body, *c.body) << c.received;
        }
    }
    // An error status still makes a whole reply, left for the caller to judge. Zero bytes are
    // promised, so it is whole at the blank line without a close.
    const auto failed =
        RouterHttp::Whole("HTTP/1.1 500 Internal\r\nContent-Length: 0\r\n\r\n", false);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
}

TEST(RouterHttp, AnAddressIsPlainHttpToFourNumbers) {
    const auto full = RouterHttp::Address::Parse("http://192.168.1.1:5000/rootDesc.xml");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->host, "192.168.1.1");
    EXPECT_EQ(full->port, 5000);
    EXPECT_EQ(full->path, "/rootDesc.xml");
    const auto bare = RouterHttp::Address::Parse("http://10.0.0.1");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->port, 80);
    EXPECT_EQ(bare->path, "/");
    // Ports 0 and 65536 lie just outside the accepted range, and a colon with no number after it
    // does not fall back to 80.
    for (const char* wrong :
         {"http://router.home/desc.xml", "http://10.0.0.1:0/", "http://10.0.0.1:65536/",
          "http://10.0.0.1:/", "https://10.0.0.1/", "http://[::1]/", "ftp://10.0.0.1/"})
        EXPECT_FALSE(RouterHttp::Address::Parse(wrong)) << wrong;
}

// A device on a loopback port of its own that reads the request and then answers as told.
class Device {
public:
    // Listening begins before the thread starts, so Url has its port and a Get made right after
    // construction finds a listener, even if the thread has not reached Accept yet.
    explicit Device(std::function<void(loopback::Socket, const std::string&)> answer) {
        listening_ = loopback::Listen(port_, 1);
        serving_ = std::thread([this, answer] {
            const loopback::Socket connection = loopback::Accept(listening_);
            if (connection == loopback::None) return;
            std::string request;
            char buffer[4096];
            // A request may arrive in several pieces, so reading goes on to the blank line that
            // ends its headers. If the peer closes or fails first, the answer function still gets
            // what came.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const long long got = loopback::Receive(connection, buffer, sizeof buffer);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            answer(connection, request);
            loopback::Close(connection);
        });
    }
    // The order matters: shutting the listener lets a thread still waiting in Accept end, the join
    // waits for it, and only then is the handle it was using closed.
    ~Device() {
        loopback::Shut(listening_);
        serving_.join();
        loopback::Close(listening_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/desc.xml"; }

private:
    unsigned short port_ = 0;
    loopback::Socket listening_ = loopback::None;
    std::thread serving_;
};

void Send(loopback::Socket connection, const std::string& text) {
    loopback::Send(connection, text.data(), text.size());
}

TEST(RouterHttp, FetchesWhatTheDeviceSends) {
    // Declared outside the block because the device's thread writes it; it is compared only after
    // the Device has joined that thread.
    std::string asked;
    {
        const Device device([&asked](loopback::Socket connection, const std::string& request) {
            asked = request;
            Send(connection, "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<root/>\r\n");
        });
        const std::optional<RouterHttp::Reply> reply = RouterHttp::Get(device.Url());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, "<root/>\r\n");
        EXPECT_EQ(reply->ownHost, "127.0.0.1");
    }
    EXPECT_EQ(asked.substr(0, asked.find("\r\n")), "GET /desc.xml HTTP/1.1");
}

// A device that never ends its answer, or sends it a byte at a time, is given up within the
// bounds, without the answer held.
TEST(RouterHttp, AnEndlessOrSlowAnswerIsGivenUpWithinItsBounds) {
    using Answer = std::function<void(loopback::Socket, const std::string&)>;
    // The endless answer is given up at the size, long before the time.
    const std::pair<Answer, Clock::duration> answers[] = {
        {[](loopback::Socket connection, const std::string&) {
             // With neither a length nor chunks, only a close could end this body, and none comes
             // while the device keeps sending.
             Send(connection, "HTTP/1.1 200 OK\r\n\r\n<root>");
             const std::string more(16 * 1024, 'x');
             // Ends the flood even if the client never hangs up, so that the Device's destructor
             // can join.
             const Clock::time_point end = Clock::now() + std::chrono::seconds(3);
             while (Clock::now() < end &&
                    loopback::Send(connection, more.data(), more.size()) > 0) {
             }
         },
         RouterHttp::MostTime / 2},
        {[](loopback::Socket connection, const std::string&) {
             // These 46 bytes take about 4.6 seconds at 100 ms each. No single gap is long, so
             // only a limit on the whole exchange cuts it short, and with 6 of the 100 promised
             // body bytes it would not be whole anyway.
             const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<root>";
             for (const char c : answer) {
                 if (loopback::Send(connection, &c, 1) != 1) return;
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
             }
         },
         RouterHttp::MostTime + std::chrono::milliseconds(250)},
    };
    for (const auto& [answer, bound] : answers) {
        const Device device(answer);
        const Clock::time_point asked = Clock::now();
        EXPECT_FALSE(RouterHttp::Get(device.Url()));
        // Measured before the Device is destroyed, so the wait for its thread does not count.
        EXPECT_LE(Clock::now() - asked, bound);
    }
}

}  // namespace
