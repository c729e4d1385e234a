#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "common/MoveState.h"
#include "scene/Playout.h"

namespace {

using namespace ostrelvale;
using std::chrono::milliseconds;

const Playout::Clock::time_point Start{};

// A partner walking right one step a frame: the record of its frame n.
PositionMessage Frame(int n) {
    PositionMessage record;
    record.x = 4 * n;
    record.state = WalkRight;
    return record;
}

std::vector<PositionMessage> Frames(int from, int count) {
    std::vector<PositionMessage> records;
    for (int n = from; n < from + count; ++n) records.push_back(Frame(n));
    return records;
}

// Plays frames out; returns the records applied in each frame.
struct Played {
    std::vector<int> applied;      // the frame numbers applied, in order
    std::vector<float> drawn;      // where the companion was drawn, frame by frame
    std::vector<std::size_t> per;  // how many were applied, frame by frame
};

void PlayFrame(Playout& playout, Played& played) {
    const std::vector<PositionMessage> due = playout.Due();
    for (const PositionMessage& record : due) played.applied.push_back(record.x / 4);
    played.per.push_back(due.size());
    if (const auto place = playout.Place()) played.drawn.push_back(place->x);
}

// Records in bursts: every one is applied once and in order, one a frame while few wait, two a
// frame while more than the buffer's depth wait, and the companion never moves more than one
// step a frame.
TEST(Playout, BurstsArePlayedOutInOrderAtAStepAFrame) {
    Playout playout;
    Played played;
    int sent = 0;
    for (int frame = 0; frame < 90; ++frame) {
        const auto now = Start + milliseconds(33 * frame);
        // Three frames' records every third frame, and now and then a burst of five.
        if (frame % 3 == 0) {
            const int count = frame % 15 == 0 ? 5 : 3;
            playout.Add(Frames(sent, count), now);
            sent += count;
        }
        PlayFrame(playout, played);
    }
    while (playout.Waiting() > 0) PlayFrame(playout, played);
    ASSERT_EQ(played.applied.size(), static_cast<std::size_t>(sent));
    for (std::size_t i = 0; i < played.applied.size(); ++i) ASSERT_EQ(played.applied[i], int(i));
    for (std::size_t i = 1; i < played.drawn.size(); ++i)
        EXPECT_LE(std::abs(played.drawn[i] - played.drawn[i - 1]), StepLength) << "frame " << i;
    for (const std::size_t count : played.per) EXPECT_LE(count, 2u);
}

TEST(Playout, AfterAGapOfMoreThanASecondItCatchesUpAtOnce) {
    Playout playout;
    Played played;
    playout.Add(Frames(0, 1), Start);
    PlayFrame(playout, played);
    // Nothing for a second and a half, then the frames of that time all at once.
    playout.Add(Frames(1, 45), Start + milliseconds(1500));
    PlayFrame(playout, played);
    EXPECT_EQ(playout.Waiting(), Playout::Depth) << "all but a few applied";
    ASSERT_EQ(played.drawn.size(), 2u);
    EXPECT_EQ(played.drawn[1], 4.f * (45 - Playout::Depth)) << "the companion jumps";
    ASSERT_EQ(played.applied.size(), 46 - Playout::Depth);
    for (std::size_t i = 0; i < played.applied.size(); ++i) EXPECT_EQ(played.applied[i], int(i));

    // The catch-up was once: records that come in bursts again are walked a step a frame.
    const float caughtUp = played.drawn.back();
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 3 == 0)
            playout.Add(Frames(46 + frame, 3), Start + milliseconds(1533 + 33 * frame));
        PlayFrame(playout, played);
        EXPECT_EQ(played.drawn.back() - played.drawn[played.drawn.size() - 2], StepLength)
            << "frame " << frame;
    }
    EXPECT_EQ(played.drawn.back(), caughtUp + 30 * StepLength);
}

TEST(Playout, AStandingPartnerIsReachedAndKept) {
    Playout playout;
    Played played;
    EXPECT_FALSE(playout.Place()) << "nowhere to draw before the first record";
    playout.Add(Frames(0, 1), Start);
    PlayFrame(playout, played);
    PositionMessage far;
    far.x = 20;
    playout.Add({far}, Start + milliseconds(33));
    for (int frame = 0; frame < 10; ++frame) PlayFrame(playout, played);
    EXPECT_EQ(played.drawn.back(), 20.f);
    EXPECT_EQ(played.drawn[1], 4.f) << "a step at a time";
}

}  // namespace
