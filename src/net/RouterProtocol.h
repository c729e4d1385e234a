#pragma once

#include <chrono>

#include "net/RouterAnswer.h"

namespace ostrelvale {

// One way of asking the home router to forward a TCP port to this computer: UPnP IGD or
// NAT-PMP. Its calls block for as long as the router takes, within the library's own limits,
// so they are made beside the frames, never in one.
class RouterProtocol {
public:
    virtual ~RouterProtocol() = default;

    // Asks for the router's outer port to reach this computer's port for the lease, or renews
    // what it opened before.
    virtual RouterAnswer Open(unsigned short port, std::chrono::seconds lease) = 0;
    // Removes what Open opened; does nothing when it opened nothing.
    virtual void Remove() = 0;
};

}  // namespace ostrelvale
