#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/Notice.h"
#include "net/NetStatus.h"
#include "net/RouterPort.h"
#include "net/Sockets.h"

namespace ostrelvale {

// A waiting server's home router, for a copy that plays over the internet: asks it, beside the
// frames, to forward the game's port to this computer (RouterPort), and turns what it said, or
// its silence past the answer limit, into news for the waiting status and standard error.
class HomeRouter {
public:
    // A router that has not answered by then is taken as absent: the server says so and waits
    // on for a client on its local network. An opening that comes later is still news.
    static constexpr std::chrono::seconds AnswerLimit{3};
    using Clock = std::chrono::steady_clock;

    // What the server says of the router: its waiting status, whose address and port are the
    // router's outer ones once it opened the port and this computer's and the game's port
    // otherwise, and the facts of its notice.
    struct News {
        NetStatus::What what;
        sf::IpAddress address;
        unsigned short port;
        Facts facts;
    };

    // protocols makes the ways of asking, when the first question is asked.
    explicit HomeRouter(unsigned short port,
                        std::function<RouterPort::Protocols()> protocols = RouterPort::Standard)
        : gamePort_(port), protocols_(std::move(protocols)) {}

    // Asks for the port; the first question starts the worker, which stays for the later ones
    // so that a removal and the next question reach the router in the order they were made.
    void Ask();
    // The port is no longer needed: removed, beside the frames.
    void LetGo();
    // The news since the last call, if any; never waits.
    std::optional<News> Hear();
    // Readable when the router's answer has come; Sockets::NoHandle before the first question.
    sf::SocketHandle WakeHandle() const {
        return router_ ? router_->WakeHandle() : Sockets::NoHandle;
    }
    // When the router's silence becomes news, while the first answer is awaited.
    std::optional<Clock::time_point> SilenceNews() const;

private:
    News Say(const RouterAnswer& answer) const;

    unsigned short gamePort_;
    std::function<RouterPort::Protocols()> protocols_;
    std::unique_ptr<RouterPort> router_;
    std::optional<Clock::time_point> asked_;  // until the first answer or the silence
    sf::IpAddress routeAddress_;              // this computer, where the router is
};

}  // namespace ostrelvale
