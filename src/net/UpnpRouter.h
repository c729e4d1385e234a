#pragma once

#include <miniupnpc/miniupnpc.h>

#include <chrono>
#include <optional>
#include <string>

#include "net/RouterProtocol.h"

namespace ostrelvale {

// Asks an Internet Gateway Device by UPnP, through libminiupnpc: finds it on the local network
// once, then adds, renews and deletes the game's forwarding on it.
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
