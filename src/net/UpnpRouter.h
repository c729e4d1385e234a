#pragma once

#include <miniupnpc/miniupnpc.h>

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/RouterProtocol.h"

namespace ostrelvale {

// Asks an Internet Gateway Device by UPnP, through libminiupnpc: finds it on the local network
// once, then adds, renews and deletes the game's forwarding on it. Only the gateway of this
// computer's default route is the router: an answer to the search that names any other host, a
// stranger on the network or this computer's own loopback, is passed over before anything is
// fetched from it, and so is a description whose control address is elsewhere.
class UpnpRouter : public RouterProtocol {
public:
    // How long the search waits for a gateway to answer.
    static constexpr std::chrono::milliseconds SearchTime{1200};

    UpnpRouter() = default;
    ~UpnpRouter() override;
    UpnpRouter(const UpnpRouter&) = delete;
    UpnpRouter& operator=(const UpnpRouter&) = delete;

    RouterAnswer Open(unsigned short port, std::chrono::seconds lease) override;
    void Remove() override;

    // Whether the address is a plain http address on that host: "http://HOST[:PORT][/...]".
    static bool AtHost(std::string_view url, const sf::IpAddress& host);

private:
    // Looks for the gateway; None when it found one to ask, else the answer to give.
    std::optional<RouterAnswer> Find();

    bool found_ = false;
    UPNPUrls urls_{};
    IGDdatas data_{};
    char ownAddress_[64] = {};  // this computer's address on the gateway's network
    std::string opened_;        // the port forwarded, empty when none
};

}  // namespace ostrelvale
