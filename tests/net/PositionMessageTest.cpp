/*
 * Checks the colon-separated x:y:state record from both ends: the text Format writes, the integers
 * LeadingInteger reads, and what a Character makes of a whole reply. The fixture captures standard
 * output because a reply that changes the state also writes its state field there as a line. The
 * last test joins the ends, passing one character's MakeMessage to another's ApplyMessage.
 */
#include <gtest/gtest.h>

#include <climits>

#include "character/Character.h"
#include "net/PositionMessage.h"
#include "support/TestWindow.h"

namespace {

TEST(PositionMessage, WritesPlacesWithSixSignificantDigits) {
    struct Case {
        float x, y;
        MoveState state;
        const char* record;
    };
    // Six digits in all, not after the point: 12.345678 becomes 12.3457 and 123456.7 rounds to
    // 123457. A million needs seven digits and so takes exponent form.
    const Case cases[] = {
        {655, 418, WalkUp, "655:418:14"},         {320, 240, StandDown, "320:240:53"},
        {652.5f, 418, WalkRight, "652.5:418:11"}, {12.345678f, 0, StandRight, "12.3457:0:51"},
        {-4, 240, WalkLeft, "-4:240:12"},         {1e6f, 0.00001f, 0, "1e+06:1e-05:0"},
        {123456.7f, -0.5f, -3, "123457:-0.5:-3"},
    };
    for (const Case& c : cases) EXPECT_EQ(PositionMessage::Format(c.x, c.y, c.state), c.record);
}

TEST(PositionMessage, ReadsLeadingIntegersAndSaturatesBeyond32Bits) {
    // One sign may precede the digits and reading stops at the first other character, so "+-5"
    // gives 0. Fractions are cut towards zero: -3.5 gives -3.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"", 0},
        {"abc", 0},
        {" \t42x", 42},
        {"+14", 14},
        {"053", 53},
        {"-3.5", -3},
        {"0.9", 0},
        {"652.75", 652},
        {"1e+06", 1},
        {"+", 0},
        {"-", 0},
        {"+-5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999999999", INT_MIN},
    };
    for (const auto& [field, value] : cases)
        EXPECT_EQ(PositionMessage::LeadingInteger(field), value) << '"' << field << '"';
}

class ApplyMessageTest : public ::testing::Test {
protected:
    void SetUp() override { companion_.ApplyState(StandDown); }

    // Applies a reply and returns what went to standard output.
    std::string Apply(const std::string& reply) {
        ::testing::internal::CaptureStdout();
        companion_.ApplyMessage(reply);
        return ::testing::internal::GetCapturedStdout();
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
    // The third field ends at the next colon, so two records run together give state 148, a 14 and
    // the 8 after it. The line repeats the field's text, not its number, hence "+14". The explicit
    // lengths keep the zero byte, where a plain literal would end the string.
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
        // Back to state 53 first; otherwise "655:41", state 0 like the empty reply before it,
        // would write no line.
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
    // Frames are 24 by 32, the 120 x 128 sheet split into 5 columns and 4 rows, so a top of 96 is
    // row 3, counted from 0.
    EXPECT_EQ(companion_.Sprite().getTextureRect(), sf::IntRect(0, 96, 24, 32));
}

TEST(PositionMessage, RoundTripsWholePlaces) {
    const sf::Texture sheet = BlankPicture(192, 128);
    // 999999 is the largest whole number written without an exponent; 1e+06 would be read back as
    // 1.
    const std::pair<sf::Vector2f, MoveState> cases[] = {
        {{655, 418}, WalkUp}, {{0, 0}, 0}, {{-4, 240}, StandLeft}, {{999999, -999999}, -7}};
    for (const auto& [place, state] : cases) {
        Character hero(sheet, 32, 4);
        hero.SetPlace(place.x, place.y);
        hero.ApplyState(state);
        Character companion(sheet, 32, 4);
        ::testing::internal::CaptureStdout();
        companion.ApplyMessage(hero.MakeMessage());
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(companion.GetPlace(), place);
        EXPECT_EQ(companion.State(), hero.State());
    }
}

}  // namespace
