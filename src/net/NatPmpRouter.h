#pragma once

#include <chrono>

#include "net/RouterProtocol.h"

namespace ostrelvale {

// Asks the default gateway by NAT-PMP, through libnatpmp: its outer address, then a forwarding
// of the game's port, renewed by asking again and removed by asking for no time.
class NatPmpRouter : public RouterProtocol {
public:
    // How long each question waits for its answer, the library's tries again included.
    static constexpr std::chrono::milliseconds AnswerTime{1000};

    RouterAnswer Open(unsigned short port, std::chrono::seconds lease) override;
    void Remove() override;

private:
    unsigned short opened_ = 0;  // the port forwarded, 0 when none
};

}  // namespace ostrelvale
