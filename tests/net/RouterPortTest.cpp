#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/RouterPort.h"
#include "net/Sockets.h"
#include "support/FakeRouter.h"

namespace {

using namespace ostrelvale;
using Outcome = RouterAnswer::Outcome;
using fake::Answer;
using fake::FakeRouter;
using fake::RouterLog;
using fake::WaitUntil;

// The answer the port gives, waited for on its wake handle as the frame loop's sleep does.
RouterAnswer AnswerOf(RouterPort& port) {
    for (;;) {
        if (std::optional<RouterAnswer> answer = port.Poll()) return *answer;
        Sockets::Watch wake = Sockets::Watch::Reading(port.WakeHandle());
        Sockets::Wait(wake, std::chrono::seconds(1));
    }
}

TEST(RouterPort, AsksEachWayInTurnUntilOneOpensThePortOrSaysWhyNot) {
    struct Case {
        const char* name;
        RouterAnswer upnp, natPmp;
        Outcome outcome;
        const char* reason;
        int natPmpAsked;
    };
    const Case cases[] = {
        {"UPnP opens", Answer(Outcome::Opened), Answer(Outcome::Opened), Outcome::Opened, "", 0},
        {"NAT-PMP alone", Answer(Outcome::NoRouter), Answer(Outcome::Opened), Outcome::Opened, "",
         1},
        {"a refusal says more than silence", Answer(Outcome::Refused, "not authorised"),
         Answer(Outcome::NoRouter), Outcome::Refused, "not authorised", 1},
        {"NAT-PMP's refusal", Answer(Outcome::NoRouter), Answer(Outcome::Refused, "no room"),
         Outcome::Refused, "no room", 1},
        {"a private outer address asks no further", Answer(Outcome::PrivateOuter),
         Answer(Outcome::Opened), Outcome::PrivateOuter, "", 0},
        {"nothing answers", Answer(Outcome::NoRouter), Answer(Outcome::NoRouter), Outcome::NoRouter,
         "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto upnpLog = std::make_shared<RouterLog>();
        auto natPmpLog = std::make_shared<RouterLog>();
        RouterPort::Protocols protocols;
        protocols.push_back(std::make_unique<FakeRouter>(c.upnp, upnpLog));
        protocols.push_back(std::make_unique<FakeRouter>(c.natPmp, natPmpLog));
        RouterPort port(4567, std::move(protocols));
        EXPECT_EQ(port.Poll(), std::nullopt) << "nothing is asked before Open";
        port.Open();
        const RouterAnswer answer = AnswerOf(port);
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(answer.reason, c.reason);
        EXPECT_EQ(upnpLog->opens, 1);
        EXPECT_EQ(upnpLog->lease, 600) << "ten minutes at most";
        EXPECT_EQ(natPmpLog->opens, c.natPmpAsked);
        EXPECT_EQ(port.Poll(), std::nullopt) << "an answer is handed out once";
    }
}

TEST(RouterPort, RemovesTheForwardingWhenClosedAndWhenTheGameEnds) {
    auto log = std::make_shared<RouterLog>();
    {
        RouterPort::Protocols protocols;
        protocols.push_back(std::make_unique<FakeRouter>(Answer(Outcome::Opened), log));
        RouterPort port(4567, std::move(protocols));
        port.Open();
        ASSERT_EQ(AnswerOf(port).outcome, Outcome::Opened);
        port.Close();
        // Close returns without waiting for the router, so the removal has to be waited for.
        WaitUntil(log->removes, 1);
        // A new wait asks again, and the end of the game removes what it opened.
        port.Open();
        ASSERT_EQ(AnswerOf(port).outcome, Outcome::Opened);
        EXPECT_EQ(log->opens, 2);
    }
    // One removal from Close and one from the destructor, read without a wait because the
    // destructor lets the removal finish when the router answers promptly.
    EXPECT_EQ(log->removes, 2);
}

// Whatever lease the router grants, shorter than asked or not, the forwarding is asked again at
// half of it, so it never lapses while the game needs it.
TEST(RouterPort, RenewsTheForwardingAtHalfTheLeaseGrantedUntilClosed) {
    using std::chrono::seconds;
    struct Case {
        seconds asked, granted;
    };
    for (const Case c : {Case{RouterPort::Lease, seconds(2)}, Case{seconds(2), seconds(2)},
                         Case{RouterPort::Lease, seconds(3)}}) {
        SCOPED_TRACE("asked " + std::to_string(c.asked.count()) + " s, granted " +
                     std::to_string(c.granted.count()) + " s");
        auto log = std::make_shared<RouterLog>();
        RouterPort::Protocols protocols;
        protocols.push_back(
            std::make_unique<FakeRouter>(Answer(Outcome::Opened, "", c.granted), log));
        RouterPort port(4567, std::move(protocols), c.asked);
        port.Open();
        ASSERT_EQ(AnswerOf(port).outcome, Outcome::Opened);
        WaitUntil(log->opens, 3);  // asked, then renewed twice
        EXPECT_EQ(log->lease, c.asked.count()) << "a renewal asks for the whole lease again";
        EXPECT_EQ(port.Poll(), std::nullopt) << "a renewal is no news";
        port.Close();
        WaitUntil(log->removes, 1);
        const std::lock_guard lock(log->mutex);
        for (std::size_t i = 1; i < 3; ++i) {
            const auto apart = log->answered[i] - log->answered[i - 1];
            EXPECT_GE(apart, c.granted / 2 - std::chrono::milliseconds(20)) << "renewal " << i;
            EXPECT_LT(apart, c.granted) << "renewal " << i << " after the lease lapsed";
        }
    }
}

TEST(RouterPort, NeverHoldsTheGameWhileTheRouterTakesItsTime) {
    auto log = std::make_shared<RouterLog>();
    log->held = true;
    {
        RouterPort::Protocols protocols;
        protocols.push_back(std::make_unique<FakeRouter>(Answer(Outcome::Opened), log));
        RouterPort port(4567, std::move(protocols));
        port.Open();
        // Makes sure the question has reached the router; an earlier Close could leave nothing in
        // progress to test.
        WaitUntil(log->asked, 1);
        // Each of these would hang the test, and fail it at its time limit, if it waited.
        for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(port.Poll(), std::nullopt);
        port.Close();
        EXPECT_EQ(port.Poll(), std::nullopt);
    }  // the end waits no longer than the close limit for the router that holds the question
    // The held router has counted the question in asked, but nothing in opens, as it has not yet
    // opened the port.
    EXPECT_EQ(log->opens, 0);
    // What the router opens after all is removed, since nobody wants it any more.
    log->Release();
    // The port is already destroyed, so the removal comes from work that outlives it, which is why
    // the log is shared.
    WaitUntil(log->removes, 1);
}

}  // namespace
