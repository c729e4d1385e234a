/*
 * Checks that records are recovered from bytes arriving in arbitrary pieces. Bytes go in through
 * Push, finished records come out through Take, and Marked and Broken report what else the stream
 * has shown. One test cuts a long valid stream at random places and compares the result with
 * parsing each record alone; the other pushes short inputs whole to fix when a record counts as
 * finished and when the stream breaks.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/RecordStream.h"

namespace {

using namespace ostrelvale;

// The records read, as "x:y:state" each.
std::vector<std::string> Read(RecordStream& stream) {
    std::vector<std::string> read;
    // Take must hand out each record once; the cutting test calls this after every piece and would
    // otherwise collect duplicates.
    for (const PositionMessage& record : stream.Take())
        read.push_back(std::to_string(record.x) + ":" + std::to_string(record.y) + ":" +
                       record.stateText);
    return read;
}

// A stream of a copy of ours, states 0 and the walking and standing ones run together, some
// marked: however it is cut, every record comes whole, once, in order.
TEST(RecordStream, ReadsEveryRecordWholeHoweverTheStreamIsCut) {
    const std::vector<std::string> records = {
        "320:240:0",  "0:0:0", "324:240:11", "328:240:11", "328:240:51", "5:1e+06:14",
        "655:418:54", "0:5:0", "1.5:2:13",   "12:4:12",    "12:4:52",    "8:8:53",
    };
    std::string stream;
    // Marks follow records 0, 3, 6 and 9; the others touch the next record directly, as in
    // "0:0:0324:240:11", where the state must end at its first 0.
    for (std::size_t i = 0; i < records.size(); ++i)
        stream += records[i] + (i % 3 == 0 ? std::string(PositionMessage::FreeMark) : "");
    // Expected values go through Parse because Read prints the parsed places, not the written ones
    // such as "1.5".
    std::vector<std::string> expected;
    for (const std::string& record : records) {
        const PositionMessage read = PositionMessage::Parse(record);
        expected.push_back(std::to_string(read.x) + ":" + std::to_string(read.y) + ":" +
                           read.stateText);
    }
    // A fixed seed keeps a failing round repeatable.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        RecordStream reader;
        std::vector<std::string> read;
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 12)(random);
            // The last piece may reach past the end; substr shortens it, and the loop then stops
            // because at has passed the size.
            reader.Push(std::string_view(stream).substr(at, piece));
            at += piece;
            for (const std::string& record : Read(reader)) read.push_back(record);
        }
        ASSERT_EQ(read, expected) << "round " << round;
        EXPECT_TRUE(reader.Marked());
        EXPECT_FALSE(reader.Broken());
    }
}

// "324:240:1" yields nothing because another digit may follow. "324:240:11:" already yields its
// record while the colon waits: "f1" after it completes a mark, "f2" breaks the stream.
TEST(RecordStream, WaitsForARecordsEndAndBreaksOnWhatNoCopyWrites) {
    struct Case {
        const char* bytes;
        std::size_t records;
        bool broken;
        bool marked;
    };
    const Case cases[] = {
        {"", 0, false, false},
        {"324:24", 0, false, false},
        {"324:240:", 0, false, false},
        {"324:240:1", 0, false, false},
        {"324:240:11:", 1, false, false},
        {"324:240:11:f", 1, false, false},
        {"324:240:11:f1", 1, false, true},
        {"324:240:11324:240:12", 2, false, false},
        {"324:240:17", 0, true, false},
        {"GET / HTTP/1.0", 0, true, false},
        {"324.000:240:11", 0, true, false},
        {"324:240:11:f2", 1, true, false},
    };
    for (const Case& c : cases) {
        RecordStream stream;
        stream.Push(c.bytes);
        // A record finished before the break is still handed out, as "324:240:11:f2" shows.
        EXPECT_EQ(stream.Take().size(), c.records) << c.bytes;
        EXPECT_EQ(stream.Broken(), c.broken) << c.bytes;
        EXPECT_EQ(stream.Marked(), c.marked) << c.bytes;
    }
    RecordStream broken;
    broken.Push("x");
    broken.Push("1:2:11");
    EXPECT_TRUE(broken.Take().empty()) << "a broken stream reads nothing more";
}

}  // namespace
