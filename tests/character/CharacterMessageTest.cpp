#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "character/Character.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

class ApplyMessageTest : public ::testing::Test {
protected:
    void SetUp() override { companion_.ApplyState(StandDown); }

    // Applies a reply and returns the trace it wrote.
    std::string Apply(const std::string& reply) {
        std::ostringstream trace;
        companion_.ApplyMessage(reply, trace);
        return trace.str();
    }

    sf::Texture sheet_ = BlankPicture(120, 128);
    Character companion_{sheet_, 20, 4};
};

TEST_F(ApplyMessageTest, AppliesAnyReply) {
    struct Case {
        std::string reply;
        sf::Vector2f place;
        MoveState state;
        std::string line;
    };
    const Case cases[] = {
        {"655:418:14", {655, 418}, 14, "14\n"},
        {"655:418:53", {655, 418}, 53, ""},
        {"652.75:418.5:11", {652, 418}, 11, "11\n"},
        {"", {0, 0}, 0, "\n"},
        {"655:41", {655, 41}, 0, "\n"},
        {"8:418:148:418:14", {8, 418}, 148, "148\n"},
        {"655:418:14:99", {655, 418}, 14, "14\n"},
        {"a:b:c", {0, 0}, 0, "c\n"},
        {"655:418:053", {655, 418}, 53, ""},
        {"655:418:+14", {655, 418}, 14, "+14\n"},
        {std::string("1:2:\0x", 6), {1, 2}, 0, std::string("\0x\n", 3)},
        {"99999999999:-99999999999:9999999999",
         {2147483647.f, -2147483648.f},
         INT_MAX,
         "9999999999\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Apply(c.reply), c.line) << c.reply;
        EXPECT_EQ(companion_.GetPlace(), c.place) << c.reply;
        EXPECT_EQ(companion_.Sprite().getPosition(), c.place) << c.reply;
        EXPECT_EQ(companion_.State(), c.state) << c.reply;
    }
}

TEST_F(ApplyMessageTest, WritesEachChangeOfStateOnce) {
    EXPECT_EQ(Apply("8:418:148:418:14"), "148\n");
    EXPECT_EQ(Apply("8:418:14"), "14\n");
    EXPECT_EQ(Apply(""), "\n");
    EXPECT_EQ(Apply(""), "");
    EXPECT_EQ(Apply(""), "");
    EXPECT_EQ(companion_.GetPlace(), sf::Vector2f(0, 0));
}

TEST_F(ApplyMessageTest, WalkingRecordsAnimateTheCompanion) {
    Apply("100:100:13");
    Apply("100:104:13");
    Apply("100:108:13");
    EXPECT_EQ(companion_.CurrentRow(), 2);
    EXPECT_EQ(companion_.AnimationCounter(), 2);
    Apply("100:108:54");
    EXPECT_EQ(companion_.Sprite().getTextureRect(), sf::IntRect(0, 96, 24, 32));
}

TEST(CharacterMessage, RoundTripsWholePlacesAndEveryState) {
    const sf::Texture sheet = BlankPicture(192, 128);
    const std::pair<sf::Vector2f, MoveState> cases[] = {
        {{655, 418}, WalkUp},          {{0, 0}, StandRight},    {{-4, 240}, StandLeft},
        {{999999, -999999}, WalkDown}, {{1, -1}, WalkRight},    {{-320, 0}, WalkLeft},
        {{64, 64}, StandDown},         {{-999999, 5}, StandUp},
    };
    for (const auto& [place, state] : cases) {
        Character hero(sheet, 32, 4);
        hero.SetPlace(place.x, place.y);
        hero.ApplyState(state);
        ASSERT_EQ(hero.State(), state) << "the record carries the hero's state";
        Character companion(sheet, 32, 4);  // starts at (320, 240) with no state
        std::ostringstream trace;
        companion.ApplyMessage(hero.MakeMessage(), trace);
        EXPECT_EQ(companion.GetPlace(), place);
        EXPECT_EQ(companion.State(), state);
        EXPECT_EQ(trace.str(), std::to_string(state) + "\n");
    }
}

}  // namespace
