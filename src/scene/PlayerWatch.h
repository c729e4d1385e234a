#pragma once

#include "net/WaitWatch.h"
#include "scene/EventQueue.h"

namespace ostrelvale {

// The player's say while the network waits within a frame: closing the window gives the wait
// up, and so does the key with which the network stops. Every event that comes meanwhile is
// kept in the frame's queue, in order, for the following frames.
class PlayerWatch : public WaitWatch {
public:
    explicit PlayerWatch(EventQueue& events) : events_(events) {}

    WaitVerdict Check() override;

private:
    EventQueue& events_;
};

}  // namespace ostrelvale
