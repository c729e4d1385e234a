#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/RecordReader.h"

namespace {

using namespace ostrelvale;

// A record as read: "x y state 'state text'", or "waits 'part'" for the part left waiting.
std::vector<std::string> ReadAll(RecordReader& reader, const std::vector<std::string>& receives) {
    std::vector<std::string> read;
    for (const std::string& received : receives) {
        for (const PositionMessage& record : reader.Read(received))
            read.push_back(std::to_string(record.x) + ' ' + std::to_string(record.y) + ' ' +
                           std::to_string(record.state) + " '" + record.stateText + "'");
    }
    if (!reader.Waiting().empty()) read.push_back("waits '" + reader.Waiting() + "'");
    return read;
}

TEST(RecordReader, SplitsWhatLiveCopiesSendAndReadsAnythingElseAsOneRecord) {
    struct Case {
        std::vector<std::string> receives;
        std::vector<std::string> read;
    };
    const Case cases[] = {
        {{"655:418:14"}, {"655 418 14 '14'"}},
        {{"8:418:148:418:14"}, {"8 418 14 '14'", "8 418 14 '14'"}},
        {{"1:2:03:4:115:6:54"}, {"1 2 0 '0'", "3 4 11 '11'", "5 6 54 '54'"}},
        // Parts: of a place, of the exponent form, of a state.
        {{"-"}, {"waits '-'"}},
        {{"655:418:"}, {"waits '655:418:'"}},
        {{"1.5e+"}, {"waits '1.5e+'"}},
        {{"-4:240:5"}, {"waits '-4:240:5'"}},
        {{"1:2:541:"}, {"1 2 54 '54'", "waits '1:'"}},
        {{"1.5e+", "06:2e-05:13"}, {"1 2 13 '13'"}},
        // Not what a live copy sends: the whole text is one record, as ever.
        {{"1.:2:11"}, {"1 2 11 '11'"}},
        {{"--4:2:11"}, {"0 2 11 '11'"}},
        {{"1:2:15"}, {"1 2 15 '15'"}},
        {{"1:2:11 "}, {"1 2 11 '11 '"}},
        {{"655:418:14:99"}, {"655 418 14 '14'"}},
        {{"655:41", "x"}, {"655 41 0 ''"}},
        // A single record whose state has leading zeros reads as that state; after a part, or
        // when what follows the zero is no state, the zero is a state of its own.
        {{"655:418:053"}, {"655 418 53 '053'"}},
        {{"655:418:00"}, {"655 418 0 '00'"}},
        {{"655:418:0320"}, {"655 418 0 '0'", "waits '320'"}},
        {{"655:", "418:053"}, {"655 418 0 '0'", "waits '53'"}},
        {{"1:2:111:2:053"}, {"1 2 11 '11'", "1 2 0 '0'", "waits '53'"}},
        // The peer has gone: what waited is dropped.
        {{"655:41", ""}, {"0 0 0 ''"}},
    };
    for (const Case& c : cases) {
        RecordReader reader;
        EXPECT_EQ(ReadAll(reader, c.receives), c.read) << ::testing::PrintToString(c.receives);
    }
}

TEST(RecordReader, APartNeverOutgrowsTheLongestRecord) {
    // A peer that sends digits without end is read as it always was, never held.
    RecordReader reader;
    for (int i = 0; i < 100; ++i) {
        const std::vector<PositionMessage> read = reader.Read("1");
        ASSERT_LE(reader.Waiting().size(), RecordReader::PartLimit);
        if (!read.empty()) {
            EXPECT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].x, INT_MAX) << "17 digits and more saturate";
            EXPECT_TRUE(reader.Waiting().empty());
            return;
        }
    }
    FAIL() << "the digits were held for ever";
}

TEST(RecordReader, APartIsForgottenWhenItsConnectionEnds) {
    RecordReader reader;
    EXPECT_TRUE(reader.Read("655:41").empty());
    reader.Forget();
    EXPECT_EQ(ReadAll(reader, {"8:418:14"}), std::vector<std::string>{"8 418 14 '14'"});
}

}  // namespace
