#pragma once

#include <chrono>

#include "net/NetStatus.h"

namespace ostrelvale {

// When a frame that waits on the connection is shown as it stands: not in the wait's first
// moment, which the frame soon ends anyway, then every little while, so that the window stays
// alive and the status line counts the wait's seconds.
class WaitPictures {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds FirstShow{250};
    static constexpr std::chrono::milliseconds ShowPeriod{200};

    // Whether to show the frame now, while the connection says status; true once a show is due,
    // which it then counts as done.
    bool Due(const NetStatus& status, Clock::time_point now);
    // How many times the frame was shown.
    int Shown() const { return shown_; }

private:
    Clock::time_point lastShown_{};
    int shown_ = 0;
};

}  // namespace ostrelvale
