#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "common/Phrasebook.h"
#include "net/HomeRouter.h"
#include "net/LocalNetworks.h"
#include "net/Sockets.h"
#include "support/FakeRouter.h"

namespace {

using namespace ostrelvale;
using Outcome = RouterAnswer::Outcome;
using What = NetStatus::What;

// A home router whose one way of asking answers as the fake does.
HomeRouter RouterAnswering(RouterAnswer answer, std::shared_ptr<fake::RouterLog> log) {
    // Captured by value, so the lambda stays valid after this function returns; the copied pointer
    // still leads to the test's own log.
    return HomeRouter(4567, [answer, log] {
        RouterPort::Protocols protocols;
        protocols.push_back(std::make_unique<fake::FakeRouter>(answer, log));
        return protocols;
    });
}

// The next news, looked for as the frame loop does, a frame at a time.
HomeRouter::News NextNews(HomeRouter& router) {
    for (;;) {
        if (std::optional<HomeRouter::News> news = router.Hear()) return *news;
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
}

TEST(HomeRouter, SaysWhereTheOtherPlayerConnectsOrWhatToForwardByHand) {
    const std::string own = RouteAddress().toString();
    const std::string byHand =
        ": to be reached from the internet, forward TCP port 4567 to " + own + " by hand";
    struct Case {
        RouterAnswer answer;
        What what;
        std::string address;
        std::string line;
    };
    const Case cases[] = {
        {fake::Answer(Outcome::Opened), What::OpenOutside, "203.0.113.9",
         "waiting for the other player at 203.0.113.9 port 4567 (opened on your router)"},
        {fake::Answer(Outcome::Refused, "ConflictInMappingEntry"), What::RouterRefused, own,
         "the router refused to forward the port (ConflictInMappingEntry)" + byHand},
        {fake::Answer(Outcome::PrivateOuter), What::PrivateRouter, own,
         "the router's outer address 203.0.113.9 is private, so another router stands between "
         "it and the internet" +
             byHand},
        {fake::Answer(Outcome::NoRouter), What::NoRouter, own, "no router answered" + byHand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HomeRouter router = RouterAnswering(c.answer, std::make_shared<fake::RouterLog>());
        EXPECT_EQ(router.Hear(), std::nullopt) << "nothing is news before the question";
        const auto asked = HomeRouter::Clock::now();
        router.Ask();
        const HomeRouter::News news = NextNews(router);
        EXPECT_EQ(news.what, c.what);
        EXPECT_EQ(news.address.toString(), c.address);
        EXPECT_EQ(news.port, 4567);
        EXPECT_EQ(Phrasebook::ErrorLine(news.what, news.facts), c.line);
        EXPECT_EQ(router.Hear(), std::nullopt) << "news is said once";
        if (c.what != What::NoRouter) continue;
        // An answer of no router is not said again as silence once the limit has passed.
        std::this_thread::sleep_until(asked + HomeRouter::AnswerLimit +
                                      std::chrono::milliseconds(100));
        EXPECT_EQ(router.Hear(), std::nullopt) << "no router said twice";
    }
}

// A router silent past the limit is said to be none, once; of what it answers later, only an
// open port is news.
TEST(HomeRouter, SaysNoRouterOnceTheLimitHasPassedAndAnOpeningAfterThat) {
    for (const Outcome late : {Outcome::Opened, Outcome::Refused, Outcome::NoRouter}) {
        auto log = std::make_shared<fake::RouterLog>();
        log->held = true;
        HomeRouter router = RouterAnswering(fake::Answer(late), log);
        router.Ask();
        const std::optional<HomeRouter::Clock::time_point> limit = router.SilenceNews();
        ASSERT_TRUE(limit.has_value());
        EXPECT_EQ(NextNews(router).what, What::NoRouter);
        EXPECT_GE(HomeRouter::Clock::now(), *limit) << "said before the router's time was up";
        EXPECT_EQ(router.SilenceNews(), std::nullopt);
        log->Release();
        // The answer is in once the wake handle is readable.
        Sockets::Watch wake = Sockets::Watch::Reading(router.WakeHandle());
        ASSERT_EQ(Sockets::Wait(wake, std::chrono::seconds(10)), Sockets::Waited::Ready);
        if (late == Outcome::Opened)
            EXPECT_EQ(NextNews(router).what, What::OpenOutside);
        else
            EXPECT_EQ(router.Hear(), std::nullopt);
    }
}

}  // namespace
