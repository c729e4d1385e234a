/*
 * Queues arriving records and turns them into records to apply and a place to draw. Due sets the
 * target Place glides toward, and a frame without a record keeps the old one. Add raises the
 * catch-up flag, Due reads it and Place clears it, so Due must run first.
 */
#include "scene/Playout.h"

#include <algorithm>
#include <utility>

#include "common/MoveState.h"

namespace ostrelvale {

namespace {

// A distance within StepLength is closed exactly, without overshoot.
float Toward(float from, float to) {
    return from + std::clamp(to - from, -StepLength, StepLength);
}

}  // namespace

void Playout::Add(std::vector<PositionMessage> records, Clock::time_point now) {
    if (records.empty()) return;
    if (lastArrival_ && now - *lastArrival_ > Gap) catchUp_ = true;
    lastArrival_ = now;
    for (PositionMessage& record : records) waiting_.push_back(std::move(record));
    if (waiting_.size() > MostWaiting) catchUp_ = true;
}

std::vector<PositionMessage> Playout::Due() {
    std::size_t count = std::min<std::size_t>(waiting_.size(), waiting_.size() > Depth ? 2 : 1);
    // Five waiting give max(2, 5 - 2) = 3 and leave Depth. The inner min keeps the unsigned
    // subtraction from wrapping when fewer wait.
    if (catchUp_) count = std::max(count, waiting_.size() - std::min(waiting_.size(), Depth));
    std::vector<PositionMessage> due(waiting_.begin(), waiting_.begin() + static_cast<long>(count));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(count));
    if (!due.empty())
        target_ = sf::Vector2f(static_cast<float>(due.back().x), static_cast<float>(due.back().y));
    return due;
}

std::optional<sf::Vector2f> Playout::Place() {
    if (!target_) return std::nullopt;
    if (!drawn_ || std::exchange(catchUp_, false))
        drawn_ = target_;
    else
        drawn_ = sf::Vector2f(Toward(drawn_->x, target_->x), Toward(drawn_->y, target_->y));
    return drawn_;
}

std::vector<PositionMessage> Playout::All() {
    std::vector<PositionMessage> all(waiting_.begin(), waiting_.end());
    Clear();
    return all;
}

void Playout::Clear() {
    *this = Playout();
}

}  // namespace ostrelvale
