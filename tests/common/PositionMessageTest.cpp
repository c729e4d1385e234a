/*
 * Pins the text form of a position record, "x:y:state", from both sides: how numbers are written,
 * and how fields and integers are read back from text that may be no record at all. Each test runs
 * a table or a full range of inputs through static functions, so the tests share no state and can
 * run in any order. The last test covers the escaping that turns arbitrary bytes into printable
 * text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "common/MoveState.h"
#include "common/PositionMessage.h"

namespace {

using namespace ostrelvale;

// Trailing zeros are dropped, and a place switches to exponent form once six digits can't hold it:
// 123456.7 rounds to "123457", while 1e6 needs a seventh digit and becomes "1e+06".
TEST(PositionMessage, WritesPlacesWithSixSignificantDigits) {
    struct Case {
        float x, y;
        MoveState state;
        const char* record;
    };
    const Case cases[] = {
        {655, 418, WalkUp, "655:418:14"},         {320, 240, StandDown, "320:240:53"},
        {652.5f, 418, WalkRight, "652.5:418:11"}, {12.345678f, 0, StandRight, "12.3457:0:51"},
        {-4, 240, WalkLeft, "-4:240:12"},         {1e6f, 0.00001f, 0, "1e+06:1e-05:0"},
        {123456.7f, -0.5f, -3, "123457:-0.5:-3"},
    };
    for (const Case& c : cases) EXPECT_EQ(PositionMessage::Format(c.x, c.y, c.state), c.record);
}

// Reading stops at the first character that can't continue an integer, so "1e+06" gives 1 and
// "-3.5" gives -3. The limits are tested with the last value that fits and the first that doesn't.
TEST(PositionMessage, ReadsLeadingIntegersAndSaturatesBeyond32Bits) {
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

// The three fields of any text, and whether it holds a record as a copy's first one is.
TEST(PositionMessage, SplitsAnyTextIntoThreeFieldsAndKnowsARecord) {
    struct Case {
        const char* text;
        const char* x;
        const char* y;
        const char* state;
        // Never above 2 in these cases: in "1:2:3:4" the third colon ends the state and isn't
        // counted.
        int separators;
        // Two separators aren't enough: "1:x:3" has both but its y is no number.
        bool record;
    };
    const Case cases[] = {
        {"324:240:11", "324", "240", "11", 2, true},
        {"-3.5:+2:0", "-3.5", "+2", "0", 2, true},
        {"1:2:3:4", "1", "2", "3", 2, true},
        {"655:41", "655", "41", "", 1, false},
        {"1:2:", "1", "2", "", 2, false},
        {"1:x:3", "1", "x", "3", 2, false},
        {"GET / HTTP/1.0", "GET / HTTP/1.0", "", "", 0, false},
        {"", "", "", "", 0, false},
        {"::", "", "", "", 2, false},
    };
    for (const Case& c : cases) {
        const PositionMessage::Fields fields = PositionMessage::Split(c.text);
        EXPECT_EQ(fields.x, c.x) << c.text;
        EXPECT_EQ(fields.y, c.y) << c.text;
        EXPECT_EQ(fields.state, c.state) << c.text;
        EXPECT_EQ(fields.separators, c.separators) << c.text;
        EXPECT_EQ(PositionMessage::HoldsRecord(c.text), c.record) << c.text;
    }
}

TEST(EscapeUnprintable, EveryByteComesOutAsPrintableAscii) {
    // The counter is an int because an unsigned char would wrap to 0 before reaching 256.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string line = EscapeUnprintable(std::string(1, static_cast<char>(byte)));
        const bool printable = byte >= 0x20 && byte < 0x7F;
        EXPECT_EQ(line.size(), printable ? 1u : 4u) << byte;
        for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << byte;
    }
}

}  // namespace
