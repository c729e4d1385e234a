#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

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
        // A control byte is escaped, so the line holds no NUL (a change made for safety).
        {std::string("1:2:\0x", 6), {1, 2}, 0, "\\x00x\n"},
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

TEST_F(ApplyMessageTest, ControlBytesAreEscapedSoOneRecordMakesOneLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"1:2:11\n", "11\\x0a\n"},
        {"1:2:\r\n12", "\\x0d\\x0a12\n"},
        {"1:2:\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07\n"},
        {"1:2:13\x7f\x1f\t", "13\\x7f\\x1f\\x09\n"},
        {"1:2:\n\n\n", "\\x0a\\x0a\\x0a\n"},
        {std::string("1:2:\0\0", 6), "\\x00\\x00\n"},
        // Printable text and bytes from 0x80 up pass unchanged, a backslash too.
        {"1:2:14 \\x41 ~", "14 \\x41 ~\n"},
        {"1:2:\xc3\xa9\x80\xff", "\xc3\xa9\x80\xff\n"},
    };
    for (const auto& [reply, line] : cases) {
        SetUp();
        EXPECT_EQ(Apply(reply), line) << reply;
    }
}

// A stream that refuses every byte, like standard output once its pipe's reader has gone.
class RefusingBuffer : public std::streambuf {
public:
    int attempts = 0;

protected:
    int_type overflow(int_type) override {
        ++attempts;
        return traits_type::eof();
    }
};

TEST_F(ApplyMessageTest, LinesThatCannotBeWrittenAreDroppedAndTheNextIsTried) {
    RefusingBuffer buffer;
    std::ostream trace(&buffer);
    companion_.ApplyMessage("1:2:11", trace);
    EXPECT_EQ(companion_.State(), WalkRight);
    EXPECT_TRUE(trace.good()) << "the stream is made good for the next line";
    const int attempts = buffer.attempts;
    EXPECT_GT(attempts, 0);
    companion_.ApplyMessage("3:4:51", trace);
    EXPECT_EQ(companion_.State(), StandRight);
    EXPECT_EQ(companion_.GetPlace(), sf::Vector2f(3, 4));
    EXPECT_GT(buffer.attempts, attempts) << "the next line was tried";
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
