#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "character/Character.h"
#include "common/PositionMessage.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

class ApplyMessageTest : public ::testing::Test {
protected:
    // A new companion, standing facing down at its start.
    void SetUp() override {
        companion_ = Character(sheet_, 20, 4, {320, 240});
        companion_.ApplyState(StandDown);
    }

    // Applies a reply and returns the trace it wrote.
    std::string Apply(const std::string& reply) {
        std::ostringstream trace;
        companion_.ApplyMessage(reply, trace);
        return trace.str();
    }

    sf::Texture sheet_ = BlankPicture(120, 128);
    Character companion_{sheet_, 20, 4, {320, 240}};
};

TEST_F(ApplyMessageTest, AppliesEachReplyOfTheTable) {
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
        // Two records run together are both applied: the second's state is the one shown.
        {"8:418:148:418:14", {8, 418}, 14, "14\n"},
        {"655:418:14:99", {655, 418}, 14, "14\n"},
        {"a:b:c", {0, 0}, 0, "c\n"},
        {"655:418:053", {655, 418}, 53, ""},
        {"655:418:+14", {655, 418}, 14, "+14\n"},
        {"99999999999:-99999999999:9999999999",
         {2147483647.f, -2147483648.f},
         INT_MAX,
         "9999999999\n"},
        {"-655:-418:-14", {-655, -418}, -14, "-14\n"},
        // A control byte is escaped, so the line holds no NUL (a change made for safety).
        {std::string("1:2:\0x", 6), {1, 2}, 0, "\\x00x\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Apply(c.reply), c.line) << c.reply;
        EXPECT_EQ(companion_.GetPlace(), c.place) << c.reply;
        EXPECT_EQ(companion_.Sprite().getPosition(), c.place) << c.reply;
        EXPECT_EQ(companion_.State(), c.state) << c.reply;
    }
}

TEST_F(ApplyMessageTest, ReadsEachReplyOnItsOwn) {
    struct Case {
        std::vector<std::string> replies;
        sf::Vector2f place;
        MoveState state;
        std::string lines;
    };
    const Case cases[] = {
        // Part of a record is applied as it reads, and the next reply is read without it.
        {{"655:41", "655:418:14"}, {655, 418}, WalkUp, "\n14\n"},
        {{"655:41", "8:418:148:418:14"}, {8, 418}, WalkUp, "\n14\n"},
        {{"655:418:14659:4", "18:14"}, {18, 14}, 0, "14659\n\n"},
        // States outside the nine, and a written record with more behind it.
        {{"320:240:1456", "320:240:1456", "320:240:1456"}, {320, 240}, 1456, "1456\n"},
        {{"320:240:1"}, {320, 240}, 1, "1\n"},
        {{"655:418:01"}, {655, 418}, 1, "01\n"},
        // Records run together: each applied, one line for each change of state.
        {{"655:418:11659:418:51"}, {659, 418}, StandRight, "11\n51\n"},
        {{"320:240:0324:240:11328:240:11"}, {328, 240}, WalkRight, "0\n11\n"},
        {{"8:418:148:418:14", "8:418:14"}, {8, 418}, WalkUp, "14\n"},
        {{"8:418:148:418:14", "655:41"}, {655, 41}, 0, "14\n\n"},
        {{"655:418:11659:418:51655:4"}, {655, 418}, 11659, "11659\n"},
        // Once the peer has gone every reply is empty, and only the first writes a line.
        {{"655:418:14", "", "", ""}, {0, 0}, 0, "14\n\n"},
        {{"655:418:0", "", ""}, {0, 0}, 0, "0\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string lines;
        for (const std::string& reply : c.replies) lines += Apply(reply);
        const std::string name = ::testing::PrintToString(c.replies);
        EXPECT_EQ(lines, c.lines) << name;
        EXPECT_EQ(companion_.GetPlace(), c.place) << name;
        EXPECT_EQ(companion_.Sprite().getPosition(), c.place) << name;
        EXPECT_EQ(companion_.State(), c.state) << name;
    }
}

TEST_F(ApplyMessageTest, UnprintableBytesAreEscapedSoOneRecordMakesOnePlainLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"1:2:11\n", "11\\x0a\n"},
        {"1:2:\r\n12", "\\x0d\\x0a12\n"},
        {"1:2:\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07\n"},
        {"1:2:13\x7f\x1f\t", "13\\x7f\\x1f\\x09\n"},
        {"1:2:\n\n\n", "\\x0a\\x0a\\x0a\n"},
        {std::string("1:2:\0\0", 6), "\\x00\\x00\n"},
        // Bytes from 0x80 up: a lone 8-bit control sequence introducer, UTF-8 text, the ends.
        {"1:2:\x9b"
         "2J",
         "\\x9b2J\n"},
        {"1:2:\xc3\xa9t\xc3\xa9", "\\xc3\\xa9t\\xc3\\xa9\n"},
        {"1:2:\x80\xa0\xff", "\\x80\\xa0\\xff\n"},
        // Printable text passes unchanged, a backslash too.
        {"1:2:14 \\x41 ~", "14 \\x41 ~\n"},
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

// Records of a live copy, one after the other.
struct Sent {
    sf::Vector2f place;
    MoveState state;
};

// The records sent, grouped into replies of whole records: after each reply the companion
// stands where the reply's last record put it, and the lines are the changes of state.
void ExpectReadAsSent(const std::vector<Sent>& sent, const std::vector<std::size_t>& groups) {
    static const sf::Texture sheet = BlankPicture(120, 128);
    Character companion(sheet, 20, 4, {320, 240});
    std::ostringstream trace;
    std::string lines;
    MoveState state = 0;
    std::size_t next = 0;
    for (const std::size_t count : groups) {
        std::string reply;
        sf::Vector2f place;
        for (const std::size_t end = next + count; next < end; ++next) {
            const Sent& record = sent[next];
            const std::string written =
                PositionMessage::Format(record.place.x, record.place.y, record.state);
            reply += written;
            if (record.state != state) lines += std::to_string(record.state) + "\n";
            state = record.state;
            // Each place reads as its leading integer, as in a record on its own.
            const PositionMessage alone = PositionMessage::Parse(written);
            place = {static_cast<float>(alone.x), static_cast<float>(alone.y)};
        }
        companion.ApplyMessage(reply, trace);
        ASSERT_EQ(companion.GetPlace(), place) << reply;
        ASSERT_EQ(companion.State(), state) << reply;
        ASSERT_EQ(trace.str(), lines) << reply;
    }
}

TEST(CharacterMessage, WholeRecordsReadAsSentHoweverTheyAreGrouped) {
    const std::vector<Sent> streams[] = {
        {{{655, 418}, WalkUp}},
        {{{12.345678f, 0}, StandRight}, {{1e6f, 0.00001f}, StandUp}, {{-0.5f, 99999}, 0}},
        {{{320, 240}, 0},
         {{324, 240}, WalkRight},
         {{328.5f, 240}, WalkRight},
         {{-4, 240.25f}, StandRight},
         {{53, 4}, WalkLeft}},
    };
    for (const std::vector<Sent>& sent : streams) {
        // Every way to cut the stream between records: bit i of cuts cuts after record i.
        const std::size_t gaps = sent.size() - 1;
        for (std::size_t cuts = 0; cuts < (std::size_t{1} << gaps); ++cuts) {
            std::vector<std::size_t> groups{1};
            for (std::size_t i = 0; i < gaps; ++i) {
                if (cuts & (std::size_t{1} << i))
                    groups.push_back(1);
                else
                    ++groups.back();
            }
            ExpectReadAsSent(sent, groups);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(CharacterMessage, RoundTripsWholePlacesAndEveryState) {
    const sf::Texture sheet = BlankPicture(192, 128);
    const std::pair<sf::Vector2f, MoveState> cases[] = {
        {{655, 418}, WalkUp},          {{0, 0}, StandRight},    {{-4, 240}, StandLeft},
        {{999999, -999999}, WalkDown}, {{1, -1}, WalkRight},    {{-320, 0}, WalkLeft},
        {{64, 64}, StandDown},         {{-999999, 5}, StandUp},
    };
    for (const auto& [place, state] : cases) {
        Character hero(sheet, 32, 4, {320, 240});
        hero.SetPlace(place.x, place.y);
        hero.ApplyState(state);
        ASSERT_EQ(hero.State(), state) << "the record carries the hero's state";
        Character companion(sheet, 32, 4, {320, 240});  // starts at (320, 240) with no state
        std::ostringstream trace;
        companion.ApplyMessage(hero.MakeMessage(), trace);
        EXPECT_EQ(companion.GetPlace(), place);
        EXPECT_EQ(companion.State(), state);
        EXPECT_EQ(trace.str(), std::to_string(state) + "\n");
    }
}

}  // namespace
