#pragma once

#include <SFML/System/Vector2.hpp>
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "common/FrameLimit.h"
#include "common/PositionMessage.h"

namespace ostrelvale {

// Plays the records of a partner at its own pace out at the frame pace, so that records that
// come in bursts or with jitter still move the companion smoothly: they wait in a small buffer
// and are applied in order, one a frame, two a frame while more than Depth wait (which catches
// up on a partner whose frames run a little faster). The companion is drawn a little behind,
// gliding toward the place of the record applied last by at most one step a frame on each
// axis. After a gap of more than a second, or with more than a second's records waiting, it
// catches up at once: all but Depth records are applied and the companion jumps.
class Playout {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t Depth = 2;
    static constexpr std::chrono::seconds Gap{1};
    static constexpr std::size_t MostWaiting = FrameLimit;  // a second's records

    // Records that came now, in order.
    void Add(std::vector<PositionMessage> records, Clock::time_point now);
    // Once a frame, first: the records to apply in this frame, in order.
    std::vector<PositionMessage> Due();
    // Once a frame, then: where to draw the companion, gliding toward the place of the last
    // record Due handed out; none before the first.
    std::optional<sf::Vector2f> Place();
    // Every record waiting, in order, and nothing waits any more: the partner has gone.
    std::vector<PositionMessage> All();
    // Forgets the records and the place drawn: a new connection, or lockstep again.
    void Clear();
    std::size_t Waiting() const { return waiting_.size(); }

private:
    std::deque<PositionMessage> waiting_;
    std::optional<Clock::time_point> lastArrival_;
    std::optional<sf::Vector2f> target_;
    std::optional<sf::Vector2f> drawn_;
    bool catchUp_ = false;
};

}  // namespace ostrelvale
