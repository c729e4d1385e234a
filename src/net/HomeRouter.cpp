/*
 * Turns a router's answer, or its silence, into at most one piece of news a call. Ask starts a
 * clock in asked_, which the first answer, the silence or LetGo clears; Hear and SilenceNews both
 * read it, and Say words the outcome.
 */
#include "net/HomeRouter.h"

#include "common/Phrasebook.h"
#include "net/LocalNetworks.h"

namespace ostrelvale {

void HomeRouter::Ask() {
    // Kept through LetGo, so later questions use the same RouterPort; the address and the clock
    // are taken anew each time.
    if (!router_) router_ = std::make_unique<RouterPort>(gamePort_, protocols_());
    routeAddress_ = RouteAddress();
    asked_ = Clock::now();
    router_->Open();
}

void HomeRouter::LetGo() {
    if (!router_) return;
    router_->Close();
    asked_.reset();
}

std::optional<HomeRouter::News> HomeRouter::Hear() {
    if (!router_) return std::nullopt;
    std::optional<RouterAnswer> answer = router_->Poll();
    // An answer already polled wins over the limit. Asked at 10 s, silence is news from 13 s, and
    // once only, since asked_ is cleared below.
    if (!answer && asked_ && Clock::now() - *asked_ >= AnswerLimit)
        answer = RouterAnswer{};  // nothing answered
    if (!answer) return std::nullopt;
    // After the silence has been said, only an open port is news.
    const bool first = asked_.has_value();
    asked_.reset();
    if (!first && answer->outcome != RouterAnswer::Outcome::Opened) return std::nullopt;
    return Say(*answer);
}

std::optional<HomeRouter::Clock::time_point> HomeRouter::SilenceNews() const {
    if (!asked_) return std::nullopt;
    // The moment Hear's test turns true, so a wait ending then finds the news due.
    return *asked_ + AnswerLimit;
}

HomeRouter::News HomeRouter::Say(const RouterAnswer& answer) const {
    using Outcome = RouterAnswer::Outcome;
    Facts facts;
    facts.port = std::to_string(gamePort_);
    facts.address = routeAddress_.toString();
    facts.reason = Phrasebook::RefusalWords(answer.refusal, answer.reason);
    facts.outer = answer.outer.toString();
    News news{NetStatus::What::NoRouter, routeAddress_, gamePort_, {}};
    switch (answer.outcome) {
        case Outcome::Opened:
            // The other player connects to the router's outer address and port.
            news = {NetStatus::What::OpenOutside, answer.outer, answer.outerPort, {}};
            facts.address = answer.outer.toString();
            facts.port = std::to_string(answer.outerPort);
            break;
        case Outcome::Refused:
            news.what = NetStatus::What::RouterRefused;
            break;
        case Outcome::PrivateOuter:
            news.what = NetStatus::What::PrivateRouter;
            break;
        case Outcome::NoRouter:
            break;
    }
    // Set last, because the Opened case replaces news whole, with empty facts.
    news.facts = facts;
    return news;
}

}  // namespace ostrelvale
