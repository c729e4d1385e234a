#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <string>
#include <utility>

#include "common/Notice.h"

namespace ostrelvale {

// What a home router said when asked to forward the game's port to this computer.
struct RouterAnswer {
    enum class Outcome {
        Opened,    // outer, outerPort reach this computer for lease
        NoRouter,  // nothing answered
        Refused,   // a router answered and would not: refusal, and reason, say why
        // The router's own outer address is private: another router, or the provider's address
        // translation, stands between it and the internet.
        PrivateOuter,
    };

    Outcome outcome = Outcome::NoRouter;
    sf::IpAddress outer = sf::IpAddress::None;
    unsigned short outerPort = 0;
    std::chrono::seconds lease{0};
    std::string reason;  // the router's own words, or the number of its answer
    RouterRefusal refusal = RouterRefusal::InItsWords;

    // A router's refusal, for that reason.
    static RouterAnswer Refused(RouterRefusal why, std::string words = {},
                                sf::IpAddress outer = sf::IpAddress::None) {
        RouterAnswer answer;
        answer.outcome = Outcome::Refused;
        answer.outer = outer;
        answer.reason = std::move(words);
        answer.refusal = why;
        return answer;
    }
};

}  // namespace ostrelvale
