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
    // A new companion, standing facing down at its start, with no record waiting.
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
        // Part of a record waits for the rest; two records run together are read one by one.
        {"655:41", {320, 240}, 53, ""},
        {"8:418:148:418:14", {8, 418}, 14, "14\n"},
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
    EXPECT_EQ(Apply("8:418:148:418:14"), "14\n");
    EXPECT_EQ(Apply("8:418:14"), "");
    EXPECT_EQ(Apply(""), "\n");
    EXPECT_EQ(Apply(""), "");
    EXPECT_EQ(Apply(""), "");
    EXPECT_EQ(companion_.GetPlace(), sf::Vector2f(0, 0));
}

TEST_F(ApplyMessageTest, ReadsTheRecordsOfEachReplyInOrder) {
    struct Case {
        std::vector<std::string> replies;
        sf::Vector2f place;
        MoveState state;
        std::string lines;
    };
    const Case cases[] = {
        {{"655:418:11659:418:51"}, {659, 418}, StandRight, "11\n51\n"},
        {{"655:418:53655:418:53655:418:53"}, {655, 418}, StandDown, ""},
        {{"320:240:0324:240:11328:240:11"}, {328, 240}, WalkRight, "0\n11\n"},
        {{"1:2:113:4:515:6:14"}, {5, 6}, WalkUp, "11\n51\n14\n"},
        {{"-4:240.5:12652.75:418:11"}, {652, 418}, WalkRight, "12\n11\n"},
        {{"1e+06:1e-05:01:2:53"}, {1, 2}, StandDown, "0\n53\n"},
        // The part after the last whole record waits for the next reply.
        {{"655:418:14659:4", "18:14"}, {659, 418}, WalkUp, "14\n"},
        {{"6", "55:4", "18:", "1", "4"}, {655, 418}, WalkUp, "14\n"},
        {{"655:418:1", "1655:418:1", "4"}, {655, 418}, WalkUp, "11\n14\n"},
        // An empty reply still means the peer has gone; what waited is dropped.
        {{"655:41", ""}, {0, 0}, 0, "\n"},
        {{"655:418:14659:4", ""}, {0, 0}, 0, "14\n\n"},
        {{"655:41", "", "8:418:11"}, {8, 418}, WalkRight, "\n11\n"},
        // A part followed by what no record goes on with is read with it as one, as ever.
        {{"655:41", "x:11"}, {655, 41}, 11, "11\n"},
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

// The records sent, cut into replies at the given places: after each reply the companion
// stands where the last whole record put it, and the lines are the changes of state.
void ExpectReadAsSent(const std::vector<Sent>& sent, const std::vector<std::size_t>& cuts) {
    std::string stream;
    std::vector<std::size_t> ends;  // where each record ends in the stream
    for (const Sent& record : sent) {
        stream += PositionMessage::Format(record.place.x, record.place.y, record.state);
        ends.push_back(stream.size());
    }
    static const sf::Texture sheet = BlankPicture(120, 128);
    Character companion(sheet, 20, 4, {320, 240});
    std::ostringstream trace;
    std::string lines;
    MoveState state = 0;
    sf::Vector2f place = companion.GetPlace();
    std::size_t from = 0;
    std::size_t read = 0;  // records read so far
    std::vector<std::size_t> bounds = cuts;
    bounds.push_back(stream.size());
    for (const std::size_t to : bounds) {
        companion.ApplyMessage(stream.substr(from, to - from), trace);
        for (; read < sent.size() && ends[read] <= to; ++read) {
            if (sent[read].state != state) lines += std::to_string(sent[read].state) + "\n";
            state = sent[read].state;
            // Each place reads as its leading integer, as in a record on its own.
            const PositionMessage alone = PositionMessage::Parse(
                PositionMessage::Format(sent[read].place.x, sent[read].place.y, state));
            place = {static_cast<float>(alone.x), static_cast<float>(alone.y)};
        }
        const std::string name = stream + " cut at " + ::testing::PrintToString(cuts);
        ASSERT_EQ(companion.GetPlace(), place) << name << ", read to " << to;
        ASSERT_EQ(companion.State(), state) << name << ", read to " << to;
        ASSERT_EQ(trace.str(), lines) << name << ", read to " << to;
        from = to;
    }
}

TEST(CharacterMessage, RecordsCutAnywhereReadAsSent) {
    const std::vector<Sent> streams[] = {
        {{{655, 418}, WalkUp}},
        {{{652.5f, 418}, WalkRight}},
        {{{-4, 240.25f}, WalkLeft}},
        {{{320, 240}, 0}},
        {{{12.345678f, 0}, StandRight}, {{1e6f, 0.00001f}, StandUp}, {{-0.5f, 99999}, 0}},
        {{{320, 240}, 0},
         {{324, 240}, WalkRight},
         {{328, 240}, WalkRight},
         {{328, 240}, StandRight}},
    };
    for (const std::vector<Sent>& sent : streams) {
        std::size_t length = 0;
        for (const Sent& record : sent)
            length += PositionMessage::Format(record.place.x, record.place.y, record.state).size();
        for (std::size_t first = 1; first < length; ++first) {
            ExpectReadAsSent(sent, {first});
            for (std::size_t second = first + 1; second < length && !HasFatalFailure(); ++second)
                ExpectReadAsSent(sent, {first, second});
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
