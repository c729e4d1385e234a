/*
 * Turns the answers of a RouterPort into news a server can show. Ask starts the clock in asked_,
 * Hear polls and reports either an answer or the silence, and asked_ being set marks that the
 * first news is still owed.
 */
#include "net/HomeRouter.h"

#include "common/Phrasebook.h"
#include "net/LocalNetworks.h"

namespace ostrelvale {

void HomeRouter::Ask() {
    if (!router_) router_ = std::make_unique<RouterPort>(gamePort_, protocols_());
    // Looked up anew for each question, since Say later names this address in its news.
    routeAddress_ = RouteAddress();
    asked_ = Clock::now();
    router_->Open();
}

void HomeRouter::LetGo() {
    if (!router_) return;
    router_->Close();
    // No news of silence is due for a port given up; the router object stays for the next Ask.
    asked_.reset();
}

std::optional<HomeRouter::News> HomeRouter::Hear() {
    if (!router_) return std::nullopt;
    std::optional<RouterAnswer> answer = router_->Poll();
    if (!answer && asked_ && Clock::now() - *asked_ >= AnswerLimit)
        answer = RouterAnswer{};  // nothing answered
    if (!answer) return std::nullopt;
    // After the silence has been said, only an open port is news.
    const bool first = asked_.has_value();
    asked_.reset();
    // For example, after 3 s without an answer Hear reports the silence and clears asked_; a
    // refusal at 5 s is then dropped, while an opening at 5 s is reported.
    if (!first && answer->outcome != RouterAnswer::Outcome::Opened) return std::nullopt;
    return Say(*answer);
}

std::optional<HomeRouter::Clock::time_point> HomeRouter::SilenceNews() const {
    if (!asked_) return std::nullopt;
    return *asked_ + AnswerLimit;
}

HomeRouter::News HomeRouter::Say(const RouterAnswer& answer) const {
    using Outcome = RouterAnswer::Outcome;
    const std::string port = std::to_string(gamePort_);
    const std::string own = routeAddress_.toString();
    switch (answer.outcome) {
        case Outcome::Opened:
            return {
                NetStatus::What::OpenOutside, answer.outer, answer.outerPort,
                Phrasebook::ErrorLine(Problem::OpenOutside,
                                      {answer.outer.toString(), std::to_string(answer.outerPort)})};
        case Outcome::Refused:
            return {NetStatus::What::RouterRefused, routeAddress_, gamePort_,
                    Phrasebook::ErrorLine(Problem::RouterRefused, {port, own, answer.reason})};
        case Outcome::PrivateOuter:
            return {NetStatus::What::PrivateRouter, routeAddress_, gamePort_,
                    Phrasebook::ErrorLine(Problem::PrivateRouter,
                                          {port, own, answer.outer.toString()})};
        case Outcome::NoRouter:
            break;
    }
    // NoRouter arrives here through its break, so the function ends in a return whatever the
    // outcome.
    return {NetStatus::What::NoRouter, routeAddress_, gamePort_,
            Phrasebook::ErrorLine(Problem::NoRouter, {port, own})};
}

}  // namespace ostrelvale
