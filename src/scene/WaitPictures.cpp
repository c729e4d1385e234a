#include "scene/WaitPictures.h"

namespace ostrelvale {

bool WaitPictures::Due(const NetStatus& status, Clock::time_point now) {
    // A short wait leaves the picture alone: a frame comes soon enough.
    if (!status.IsWait() || now - status.since < FirstShow || now - lastShown_ < ShowPeriod)
        return false;
    lastShown_ = now;
    ++shown_;
    return true;
}

}  // namespace ostrelvale
