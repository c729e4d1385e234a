/*
 * Drives a hero through Control, one frame per call, with a key value that is positive for a
 * press, negative for a release and 0 for no key. CurrentMoveState is a global that Control reads
 * and updates: while it is a walking state, each frame tries a step of 4 pixels and animates the
 * hero. The fixture clears it before each test, since it would otherwise carry over from one test
 * to the next.
 */
#include <gtest/gtest.h>

#include "character/Character.h"
#include "common/KeyCodes.h"
#include "map/TileMap.h"
#include "support/Seams.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

class MoveControlTest : public ::testing::Test {
protected:
    void SetUp() override { CurrentMoveState = 0; }  // as at program start

    // Runs one frame of control per KeyInput value.
    void Frames(std::initializer_list<std::int32_t> keys, int repeat = 1) {
        for (int i = 0; i < repeat; ++i)
            for (std::int32_t key : keys) hero_.Control(*map_, key);
    }
    sf::Vector2i Frame() const {
        const sf::IntRect r = hero_.Sprite().getTextureRect();
        return {r.top / r.height, r.left / r.width};  // row, column
    }

    sf::Texture picture_ = BlankPicture(640, 480);
    sf::Texture sheet_ = BlankPicture(192, 128);
    std::unique_ptr<TileMap> map_ = TileMap::Load(picture_, NoLayout, 320, 240);
    // Declared after the sheet, which it is cut from and keeps pointing to.
    Character hero_{sheet_, 32, 4, {320, 240}};
};

TEST_F(MoveControlTest, TransitionTable) {
    struct Case {
        MoveState before;  // both CurrentMoveState and the hero's own state
        std::int32_t key;
        MoveState after;
    };
    // An arrow press wins over any state, while a release stops the hero only when it matches the
    // direction walked: -KeyRight does not end WalkUp. Other values leave the state alone.
    const Case cases[] = {
        {0, KeyLeft, WalkLeft},
        {StandUp, KeyRight, WalkRight},
        {WalkDown, KeyUp, WalkUp},
        {WalkRight, KeyDown, WalkDown},
        {WalkLeft, -KeyLeft, StandLeft},
        {WalkRight, -KeyRight, StandRight},
        {WalkUp, -KeyUp, StandUp},
        {WalkDown, -KeyDown, StandDown},
        {WalkUp, -KeyRight, WalkUp},
        {StandLeft, -KeyLeft, StandLeft},
        {0, -KeyDown, 0},
        {WalkLeft, KeyC, WalkLeft},
        {WalkLeft, -KeyC, WalkLeft},
        {StandDown, 120, StandDown},
        {WalkRight, 0, WalkRight},
        {0, 0, 0},
    };
    for (const Case& k : cases) {
        Character c(sheet_, 32, 4, {320, 240});
        c.ApplyState(k.before);
        CurrentMoveState = k.before;
        c.Control(*map_, k.key);
        EXPECT_EQ(CurrentMoveState, k.after) << k.before << " with " << k.key;
    }
}

// Were state 0 animated, these nine frames would bring the counter to 9 and show column 4.
TEST_F(MoveControlTest, NothingHappensBeforeTheFirstArrowPress) {
    Frames({0, 120, -292}, 3);
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(320, 240));
    EXPECT_EQ(CurrentMoveState, 0);
    EXPECT_EQ(hero_.State(), 0);
    EXPECT_EQ(Frame(), sf::Vector2i(0, 0));
}

TEST_F(MoveControlTest, HoldingAndReleasingAnArrow) {
    Frames({KeyRight}, 10);
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(360, 240));
    EXPECT_EQ(CurrentMoveState, WalkRight);
    EXPECT_EQ(hero_.CurrentRow(), 0);
    EXPECT_EQ(Frame(), sf::Vector2i(0, 5)) << "counter 10 after ten calls on row 0";

    Frames({-KeyRight}, 3);
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(360, 240));
    EXPECT_EQ(hero_.State(), StandRight);
    EXPECT_EQ(Frame(), sf::Vector2i(0, 0));
}

// Two frames right give x 328 and two up give y 232. Releasing the right arrow is still a walking
// frame, so y becomes 228; releasing the up arrow stops the hero before that frame's step.
TEST_F(MoveControlTest, SecondArrowTakesOverAndOnlyItsReleaseStops) {
    Frames({KeyRight}, 2);
    Frames({KeyUp}, 2);
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(328, 232));
    Frames({-KeyRight});
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(328, 228)) << "still walking up";
    Frames({-KeyUp}, 2);
    EXPECT_EQ(hero_.State(), StandUp);
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(328, 228));
    EXPECT_EQ(Frame(), sf::Vector2i(3, 0));
}

TEST_F(MoveControlTest, OtherKeysKeepTheHeroWalking) {
    Frames({KeyDown, KeyC, -KeyC, 120});
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(320, 256));
    EXPECT_EQ(hero_.State(), WalkDown);
}

TEST_F(MoveControlTest, WalkingIntoAWallWalksOnTheSpot) {
    // The step of 4 and the probe's reach of 6 meet x 330. Each refused frame still counts the
    // animation, up to 4.
    TileMapSeam::SetTileAt(*map_, 320 + 4 + 6, 240, TileWall);
    Frames({KeyRight}, 4);
    EXPECT_EQ(hero_.GetPlace(), sf::Vector2f(320, 240));
    EXPECT_EQ(hero_.State(), WalkRight);
    EXPECT_EQ(hero_.AnimationCounter(), 4);
}

TEST_F(MoveControlTest, TheStateOutlivesTheHero) {
    Frames({KeyDown}, 2);
    Character next(sheet_, 32, 4, {320, 240});  // the hero of the next level
    // The new hero's own state is 0 and no key comes in, yet it walks from 240 to 244 because the
    // global still says WalkDown.
    next.Control(*map_, 0);
    EXPECT_EQ(next.GetPlace(), sf::Vector2f(320, 244));
    EXPECT_EQ(next.State(), WalkDown);
    next.Control(*map_, -KeyDown);
    EXPECT_EQ(next.State(), StandDown);
}

}  // namespace
