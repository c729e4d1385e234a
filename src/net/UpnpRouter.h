#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "net/RouterProtocol.h"

struct UPNPDev;

namespace ostrelvale {

// Asks an Internet Gateway Device by UPnP: finds it on the local network once, through
// libminiupnpc's search, then adds, renews and deletes the game's forwarding on it. Only the
// gateway of this computer's default route is the router: an answer to the search that names
// any other host, a stranger on the network or this computer's own loopback, is passed over
// before anything is fetched from it, and so is a description whose control address is
// elsewhere. What the gateway sends is read within RouterHttp's bounds.
class UpnpRouter : public RouterProtocol {
public:
    // How long the search waits for a gateway to answer.
    static constexpr std::chrono::milliseconds SearchTime{1200};

    RouterAnswer Open(unsigned short port, std::chrono::seconds lease) override;
    void Remove() override;

    // Whether the address is a plain http address on that host: "http://HOST[:PORT][/...]".
    static bool AtHost(std::string_view url, const sf::IpAddress& host);

private:
    // What a device the search found turned out to be.
    enum class Device { None, Unconnected, Connected };

    // Looks for the gateway; None when it found one to ask, else the answer to give.
    std::optional<RouterAnswer> Find();
    // Reads the device's description, and takes its connection service when it is connected.
    Device Describe(const UPNPDev& device, const sf::IpAddress& gateway);

    std::string control_;     // where the service's calls go; empty until found
    std::string service_;     // the service's type, which names its calls
    std::string ownAddress_;  // this computer's address on the gateway's network
    std::string opened_;      // the port forwarded, empty when none
};

}  // namespace ostrelvale
