/*
 * Checks how a Character cuts its sheet into frames, animates them by row, takes on states and
 * moves against the walls of a map. Frames are read back from the sprite's texture rectangle, so
 * the expectations are about the picture shown. The animation cases rest on one counter: a change
 * of row sets it to 0, another call on the same row adds one, and the column shown is half of it,
 * rounded down.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "character/Character.h"
#include "map/TileMap.h"
#include "support/Seams.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

// Turns the rectangle's left edge back into a column, as 75 / 25 gives 3. The frames of an empty
// sheet have width 0, which would otherwise divide by zero.
int ShownColumn(const Character& c) {
    const sf::IntRect rect = c.Sprite().getTextureRect();
    return rect.width ? rect.left / rect.width : 0;
}
int ShownRow(const Character& c) {
    const sf::IntRect rect = c.Sprite().getTextureRect();
    return rect.height ? rect.top / rect.height : 0;
}

// 32 frames over 4 rows give 8 to a row, so a frame is 200 / 8 = 25 wide and 100 / 4 = 25 high.
// The origin is half of that in whole pixels, 12.
TEST(Character, CutsItsSheetIntoEqualFrames) {
    const sf::Texture sheet = BlankPicture(200, 100);
    Character c(sheet, 32, 4, {320, 240});
    EXPECT_EQ(c.FramesPerRow(), 8);
    EXPECT_EQ(c.FrameSize(), sf::Vector2i(25, 25));
    EXPECT_EQ(c.Sprite().getOrigin(), sf::Vector2f(12, 12));
    EXPECT_EQ(c.GetPlace(), sf::Vector2f(320, 240));
    EXPECT_EQ(c.Sprite().getPosition(), sf::Vector2f(320, 240));
    EXPECT_EQ(c.Sprite().getTextureRect(), sf::IntRect(0, 0, 25, 25));
    c.ShowFrame(2, 3);
    EXPECT_EQ(c.Sprite().getTextureRect(), sf::IntRect(75, 50, 25, 25));

    // 10 does not divide evenly by 4 rows: the quotient 2 is kept and the remainder dropped, so a
    // frame is 200 / 2 = 100 wide.
    Character two(sheet, 10, 4, {320, 240});
    EXPECT_EQ(two.FramesPerRow(), 2);
    EXPECT_EQ(two.FrameSize(), sf::Vector2i(100, 25));
}

TEST(Character, WalkingCycleShowsEachPictureForTwoCalls) {
    const sf::Texture sheet = BlankPicture(200, 100);
    struct Case {
        int frames;
        std::vector<int> columns;  // starting with a change of row
    };
    // A cycle takes two calls for each frame of the row: 16, 10 and 4 calls here. Each list runs
    // two calls further to show the return to column 0.
    const Case cases[] = {
        {32, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0, 0}},
        {20, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 0}},
        {10, {0, 0, 1, 1, 0, 0}},
    };
    for (const Case& k : cases) {
        Character c(sheet, k.frames, 4, {320, 240});
        for (std::size_t call = 0; call < k.columns.size(); ++call) {
            c.AnimateRow(1);
            EXPECT_EQ(ShownColumn(c), k.columns[call]) << k.frames << " frames, call " << call;
            EXPECT_EQ(ShownRow(c), 1);
        }
    }
}

// Row 0 is already the current row after construction, so the first call is no change of row: the
// counter goes 1, 2, 3 and the columns 0, 1, 1.
TEST(Character, FirstAnimationOfRowZeroCountsOnFromConstruction) {
    const sf::Texture sheet = BlankPicture(192, 128);
    Character c(sheet, 32, 4, {320, 240});
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        c.AnimateRow(0);
        shown.push_back(ShownColumn(c));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1}));
}

// Standing shows column 0 but leaves the counter and its row alone, so the next step goes from 5
// to 6 and shows column 6 / 2 = 3.
TEST(Character, WalkingAgainAfterStandingCarriesOnTheCycle) {
    const sf::Texture sheet = BlankPicture(192, 128);
    Character c(sheet, 32, 4, {320, 240});
    c.ApplyState(WalkLeft);  // row change: counter 0
    for (int i = 0; i < 5; ++i) c.ApplyState(WalkLeft);
    ASSERT_EQ(c.AnimationCounter(), 5);
    c.ApplyState(StandLeft);
    EXPECT_EQ(ShownColumn(c), 0);
    c.ApplyState(WalkLeft);
    EXPECT_EQ(c.AnimationCounter(), 6);
    EXPECT_EQ(ShownColumn(c), 3);
}

TEST(Character, ApplyStateFramesTheEightStatesAndIgnoresTheRest) {
    const sf::Texture sheet = BlankPicture(192, 128);
    // Each pair's vector holds the row in x and the column in y.
    const std::pair<MoveState, sf::Vector2i> states[] = {
        {WalkRight, {0, 0}},  {WalkLeft, {1, 0}},  {WalkDown, {2, 0}},  {WalkUp, {3, 0}},
        {StandRight, {0, 0}}, {StandLeft, {1, 0}}, {StandDown, {2, 0}}, {StandUp, {3, 0}},
    };
    for (const auto& [state, frame] : states) {
        Character c(sheet, 32, 4, {320, 240});
        c.ShowFrame(3, 5);
        c.ApplyState(state);
        EXPECT_EQ(c.State(), state);
        EXPECT_EQ(ShownRow(c), frame.x) << state;
        EXPECT_EQ(ShownColumn(c), frame.y) << state;
    }
    // Values beside the ranges 11 to 14 and 51 to 54, and the extremes of int, must leave both
    // state and frame alone. Row 2, column 6 starts at (6 * 24, 2 * 32) = (144, 64).
    for (MoveState other : {0, 10, 15, 50, 55, -11, INT_MIN, INT_MAX}) {
        Character c(sheet, 32, 4, {320, 240});
        c.ApplyState(StandUp);
        c.ShowFrame(2, 6);
        c.ApplyState(other);
        EXPECT_EQ(c.State(), StandUp) << other;
        EXPECT_EQ(c.Sprite().getTextureRect(), sf::IntRect(144, 64, 24, 32)) << other;
    }
}

TEST(Character, RefreshFrameRepeatsTheOwnState) {
    const sf::Texture sheet = BlankPicture(192, 128);
    Character c(sheet, 32, 4, {320, 240});
    c.ApplyState(WalkUp);
    c.RefreshFrame();
    c.RefreshFrame();
    EXPECT_EQ(c.CurrentRow(), 3);
    EXPECT_EQ(c.AnimationCounter(), 2);
    EXPECT_EQ(ShownColumn(c), 1);
    EXPECT_EQ(c.State(), WalkUp);
}

class MoveByTest : public ::testing::Test {
protected:
    // Moves a character from a place by a step and tells where it ends.
    sf::Vector2f MoveFrom(sf::Vector2f from, float dx, float dy) {
        Character c(sheet_, 32, 4, {320, 240});
        c.SetPlace(from.x, from.y);
        c.MoveBy(*map_, dx, dy);
        EXPECT_EQ(c.Sprite().getPosition(), c.GetPlace());
        return c.GetPlace();
    }

    sf::Texture picture_ = BlankPicture(640, 480);
    sf::Texture sheet_ = BlankPicture(192, 128);
    std::unique_ptr<TileMap> map_ = TileMap::Load(picture_, NoLayout, 320, 240);
};

// A move is judged by where it would end: 7 is accepted and 6 refused, on both axes. A refused
// step is dropped whole, not shortened to reach the edge.
TEST_F(MoveByTest, StopsAtTheTopAndLeftEdges) {
    EXPECT_EQ(MoveFrom({11, 100}, -4, 0), sf::Vector2f(7, 100));
    EXPECT_EQ(MoveFrom({10, 100}, -4, 0), sf::Vector2f(10, 100));
    EXPECT_EQ(MoveFrom({100, 11}, 0, -4), sf::Vector2f(100, 7));
    EXPECT_EQ(MoveFrom({100, 10}, 0, -4), sf::Vector2f(100, 10));
}

TEST_F(MoveByTest, ProbesReachWallsByThePixel) {
    struct Case {
        const char* name;
        std::int8_t wallRow, wallColumn;
        sf::Vector2f from;
        sf::Vector2f step;
        bool accepted;
    };
    // Tiles are 16 pixels square, so column 10 covers x 160 to 175. Going right the probe reaches
    // 6 pixels ahead: 153 + 6 = 159 is free, 154 + 6 = 160 is wall. It reaches 5 to the left and
    // 11 downwards, and going up it does not reach above the place.
    const Case cases[] = {
        {"left to 165, wall x 144-159", 6, 9, {169, 100}, {-4, 0}, true},
        {"left to 164, wall x 144-159", 6, 9, {168, 100}, {-4, 0}, false},
        {"right to 153, wall x 160-175", 6, 10, {149, 100}, {4, 0}, true},
        {"right to 154, wall x 160-175", 6, 10, {150, 100}, {4, 0}, false},
        {"up to 160, wall y 144-159", 9, 6, {100, 164}, {0, -4}, true},
        {"up to 156, wall y 144-159", 9, 6, {100, 160}, {0, -4}, false},
        {"down to 164, wall y 176-191", 11, 6, {100, 160}, {0, 4}, true},
        {"down to 165, wall y 176-191", 11, 6, {100, 161}, {0, 4}, false},
    };
    for (const Case& k : cases) {
        // Loading again drops the walls of the previous case.
        map_ = TileMap::Load(picture_, NoLayout, 320, 240);
        for (int d = -1; d <= 1; ++d) {
            // A wall piece wide enough to meet every probe of the move.
            if (k.step.x != 0)
                TileMapSeam::SetTile(*map_, static_cast<std::int8_t>(k.wallRow + d), k.wallColumn,
                                     TileWall);
            if (k.step.y != 0)
                TileMapSeam::SetTile(*map_, k.wallRow, static_cast<std::int8_t>(k.wallColumn + d),
                                     TileWall);
        }
        const sf::Vector2f expected = k.accepted ? k.from + k.step : k.from;
        EXPECT_EQ(MoveFrom(k.from, k.step.x, k.step.y), expected) << k.name;
    }
}

// The step would end at 154, where the probe meets the wall at x 160. Two calls of WalkRight have
// brought the frame to column 1, so a reset to the first frame would be noticed.
TEST_F(MoveByTest, RefusedMoveChangesNothing) {
    TileMapSeam::SetTile(*map_, 6, 10, TileWall);
    Character c(sheet_, 32, 4, {320, 240});
    c.SetPlace(150, 100);
    c.ApplyState(WalkRight);
    c.ApplyState(WalkRight);
    const sf::IntRect frame = c.Sprite().getTextureRect();
    c.MoveBy(*map_, 4, 0);
    EXPECT_EQ(c.GetPlace(), sf::Vector2f(150, 100));
    EXPECT_EQ(c.Sprite().getTextureRect(), frame);
    EXPECT_EQ(c.State(), WalkRight);
}

TEST(Character, EmptySheetStillWalksCollidesAndAnimates) {
    const sf::Texture picture = BlankPicture(640, 480);
    const sf::Texture empty;
    auto map = TileMap::Load(picture, 0, 320, 240);
    Character c(empty, 32, 4, {320, 240});
    EXPECT_EQ(c.FrameSize(), sf::Vector2i(0, 0));
    // 74 steps lead from 320 to 616. The next would end at 620, with its probe at 626 inside the
    // last column, 624 to 639, so the remaining calls are refused.
    for (int i = 0; i < 100; ++i) c.ApplyState(WalkRight), c.MoveBy(*map, 4, 0);
    EXPECT_EQ(c.GetPlace(), sf::Vector2f(616, 240)) << "stopped by the right-hand wall";
    EXPECT_EQ(c.Sprite().getTextureRect(), sf::IntRect(0, 0, 0, 0));
    TestWindow().clear();
    c.Draw(TestWindow());

    Character degenerate(empty, 0, 0, {320, 240});  // no rows or frames given: no division by zero
    degenerate.ApplyState(WalkDown);
    degenerate.ApplyState(WalkDown);
    EXPECT_EQ(degenerate.State(), WalkDown);
}

TEST(Character, CopiesShareTheSheetAndKeepEverythingElse) {
    const sf::Texture sheet = BlankPicture(192, 128);
    Character original(sheet, 32, 4, {320, 240});
    original.SetPlace(-40, 3000);  // anywhere, walls and negative places included
    original.ApplyState(WalkDown);
    original.ApplyState(WalkDown);
    Character copy;
    copy = original;
    EXPECT_EQ(copy.Sprite().getTexture(), &sheet);
    EXPECT_EQ(copy.GetPlace(), sf::Vector2f(-40, 3000));
    EXPECT_EQ(copy.Sprite().getPosition(), sf::Vector2f(-40, 3000));
    EXPECT_EQ(copy.State(), WalkDown);
    EXPECT_EQ(copy.Sprite().getTextureRect(), original.Sprite().getTextureRect());
    // Both sprites point to one sheet, which must outlive them, but each character has its own
    // counter: it stood at 1 when copied, and only the copy's goes on to 2.
    copy.ApplyState(WalkDown);
    EXPECT_EQ(copy.AnimationCounter(), 2);
    EXPECT_EQ(original.AnimationCounter(), 1);
}

}  // namespace
