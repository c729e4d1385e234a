// The trace and standard error on a pipe: read, never read, read again, closed. A frame never
// waits for them, and a line reaches the pipe whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <SFML/System/Err.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/ErrorOutput.h"
#include "app/TraceOutput.h"

namespace {

using namespace ostrelvale;
using namespace std::chrono_literals;

class TraceOutputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(ends_), 0); }
    void TearDown() override {
        for (const int end : ends_)
            if (end >= 0) ::close(end);
    }

    // Everything the pipe holds now, or the first bytes of it, without waiting.
    std::string ReadAvailable(std::size_t most = SIZE_MAX) {
        std::string bytes;
        char buffer[4096];
        pollfd entry{ends_[0], POLLIN, 0};
        while (bytes.size() < most && ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN)) {
            const ssize_t got =
                ::read(ends_[0], buffer, std::min(sizeof buffer, most - bytes.size()));
            if (got <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    // What the pipe gets while the reader reads and every frame flushes, until nothing more
    // comes.
    std::string ReadWhileFlushing(std::ostream& stream) {
        std::string read;
        for (std::string more = "-"; !more.empty(); read += more) {
            stream.flush();
            more = ReadAvailable();
        }
        return read;
    }

    // Fills the pipe to the brim through a descriptor of the test's own, so that the writer's
    // descriptor keeps its blocking mode; through `end` when the pipe's own end was taken over.
    void FillPipe(int end = -1) {
        const int filler =
            ::open(("/proc/self/fd/" + std::to_string(end >= 0 ? end : ends_[1])).c_str(),
                   O_WRONLY | O_NONBLOCK);
        ASSERT_GE(filler, 0);
        const std::string block(4096, '#');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
    }

    // Runs the writing on a thread of its own: it must be done within a few seconds, as a frame
    // would be.
    static void WithinSeconds(const std::function<void()>& writing) {
        auto done = std::async(std::launch::async, writing);
        ASSERT_EQ(done.wait_for(5s), std::future_status::ready) << "a line waited on the pipe";
        done.get();
    }

    int ends_[2] = {-1, -1};
};

TEST_F(TraceOutputTest, ALineGoesOutAtOnceWhenThePipeIsRead) {
    TraceOutput output(ends_[1]);
    std::ostream trace(&output);
    for (const std::string line : {"11", "Leaving", "\\x9b2J"}) {
        trace << line << std::endl;
        EXPECT_EQ(ReadAvailable(), line + "\n");
    }
    EXPECT_TRUE(trace.good());
}

// Lines longer than the limit are cut to it and marked, so that one write can take them whole.
TEST_F(TraceOutputTest, ALineLongerThanTheLimitIsCutToIt) {
    constexpr std::size_t Limit = TraceOutput::LineLimit;
    const struct {
        std::size_t length;  // without the line end
        std::string out;
    } cases[] = {
        {Limit - 1, std::string(Limit - 1, 'x') + "\n"},
        {Limit, std::string(Limit - 4, 'x') + "...\n"},
        {10 * Limit, std::string(Limit - 4, 'x') + "...\n"},
    };
    TraceOutput output(ends_[1]);
    std::ostream trace(&output);
    for (const auto& c : cases) {
        trace << std::string(c.length, 'x') << std::endl;
        EXPECT_EQ(ReadAvailable(), c.out) << "a line of " << c.length;
    }
}

// A pipe that nobody reads: the writer never waits and the lines past the buffer are dropped.
// The reader then takes a little and stops again, as a pager shows one screen: the pipe holds
// whole lines only. Once it reads on, the lines kept come out in order and then, exactly once,
// the count of the dropped ones; either while frames write nothing new, so the queue empties
// first (the usual way in the game), or with the next line.
TEST_F(TraceOutputTest, ANeverReadPipeHoldsWholeLinesAndTheDropsAreCountedOnce) {
    constexpr int Lines = 5000;
    constexpr std::size_t LineSize = 100;  // its line end included
    const auto line = [](int i) {
        const std::string number = std::to_string(i);
        return number + std::string(LineSize - 1 - number.size(), '.') + "\n";
    };
    for (const bool nextLineFirst : {false, true}) {
        SCOPED_TRACE(nextLineFirst ? "the next line before the queue empties"
                                   : "the queue empties before the next line");
        TearDown();
        ASSERT_EQ(::pipe(ends_), 0);
        TraceOutput output(ends_[1]);
        std::ostream trace(&output);
        ASSERT_NO_FATAL_FAILURE(WithinSeconds([&] {
            for (int i = 0; i < Lines; ++i) trace << line(i) << std::flush;
        }));
        EXPECT_TRUE(trace.good());
        EXPECT_EQ(::fcntl(ends_[1], F_GETFL) & O_NONBLOCK, 0) << "the descriptor's mode changed";

        std::string read = ReadAvailable(10000);
        trace.flush();
        read += ReadAvailable();
        ASSERT_EQ(read.size() % LineSize, 0u) << "a line was cut";

        // A bar marks what had come before the next line was written.
        if (!nextLineFirst) read += ReadWhileFlushing(trace) + "|";
        trace << "14" << std::endl;
        read += ReadWhileFlushing(trace);
        int kept = 0;
        while ((kept + 1) * LineSize <= read.size() &&
               read.compare(kept * LineSize, LineSize, line(kept)) == 0)
            ++kept;
        ASSERT_LT(kept, Lines) << "nothing was dropped";
        std::string expected;
        for (int i = 0; i < kept; ++i) expected += line(i);
        expected += TraceOutput::DroppedLine(static_cast<std::uint64_t>(Lines - kept)) +
                    (nextLineFirst ? "" : "|") + "14\n";
        EXPECT_EQ(read, expected);
    }
}

TEST_F(TraceOutputTest, LinesToAClosedPipeAreDroppedWithoutAWord) {
    ::close(ends_[0]);
    ends_[0] = -1;
    TraceOutput output(ends_[1]);
    std::ostream trace(&output);
    for (int i = 0; i < 1000; ++i) trace << "51" << std::endl;
    EXPECT_TRUE(trace.good());
}

// Our lines on std::cerr and the window library's on sf::err() take the same writer, with its
// bound and its count of dropped lines, and the streams get their own buffers back after it.
TEST_F(TraceOutputTest, StandardErrorAndTheLibrarysErrorsShareOneWriter) {
    std::streambuf* const standardBuffer = std::cerr.rdbuf();
    std::streambuf* const libraryBuffer = sf::err().rdbuf();
    {
        const ErrorOutput errors(ends_[1]);
        std::cerr << "ours" << std::endl;
        sf::err() << "the library's" << std::endl;
        EXPECT_EQ(ReadAvailable(), "ours\nthe library's\n");

        ASSERT_NO_FATAL_FAILURE(FillPipe(errors.Original()));
        constexpr int Lines = 1000;
        const std::string line(49, 'e');
        ASSERT_NO_FATAL_FAILURE(WithinSeconds([&] {
            for (int i = 0; i < Lines; ++i) (i % 2 ? std::cerr : sf::err()) << line << std::endl;
        }));
        const std::string read = ReadWhileFlushing(std::cerr);
        const int kept = static_cast<int>(TraceOutput::Capacity / (line.size() + 1));
        std::string expected;
        for (int i = 0; i < kept; ++i) expected += line + "\n";
        expected += "Ostrelvale: " + std::to_string(Lines - kept) +
                    " lines dropped while standard error took nothing\n";
        ASSERT_LT(read.find_first_not_of('#'), read.size());
        EXPECT_EQ(read.substr(read.find_first_not_of('#')), expected);
    }
    EXPECT_EQ(std::cerr.rdbuf(), standardBuffer);
    EXPECT_EQ(sf::err().rdbuf(), libraryBuffer);
}

// What others write to the descriptor itself, as Mesa or OpenAL do, goes through a writer of
// the game's own too: it never blocks on an output that takes nothing, and reaches it in whole
// lines, those past the bound dropped and counted.
TEST_F(TraceOutputTest, OthersWritingToTheDescriptorNeverWaitForIt) {
    // Read until the text ends as expected or two seconds have passed.
    const auto readUntil = [this](const std::function<bool(const std::string&)>& done) {
        std::string read;
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!done(read) && std::chrono::steady_clock::now() < deadline) {
            read += ReadAvailable();
            std::this_thread::sleep_for(10ms);
        }
        return read;
    };
    const ErrorOutput errors(ends_[1]);
    const std::string said = "libGL: a library's own line\n";
    ASSERT_EQ(::write(ends_[1], said.data(), said.size()), static_cast<ssize_t>(said.size()));
    EXPECT_EQ(readUntil([&](const std::string& read) { return read == said; }), said);

    ASSERT_NO_FATAL_FAILURE(FillPipe(errors.Original()));
    constexpr int Lines = 1000;
    const std::string line = std::string(49, 'o') + "\n";
    ASSERT_NO_FATAL_FAILURE(WithinSeconds([&] {
        for (int i = 0; i < Lines; ++i) ASSERT_GT(::write(ends_[1], line.data(), line.size()), 0);
    }));
    const std::string notice = " lines dropped while standard error took nothing\n";
    std::string read = readUntil([&](const std::string& text) {
        return text.size() >= notice.size() &&
               text.compare(text.size() - notice.size(), notice.size(), notice) == 0;
    });
    ASSERT_LT(read.find_first_not_of('#'), read.size());
    read = read.substr(read.find_first_not_of('#'));
    const int kept = static_cast<int>(TraceOutput::Capacity / line.size());
    std::string expected;
    for (int i = 0; i < kept; ++i) expected += line;
    expected += "Ostrelvale: " + std::to_string(Lines - kept) + notice;
    EXPECT_EQ(read, expected);
}

}  // namespace
