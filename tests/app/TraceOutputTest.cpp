// The trace on a pipe: read, never read, read again, closed. A frame never waits for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>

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

    // Everything the pipe holds now, without waiting.
    std::string ReadAvailable() {
        std::string bytes;
        char buffer[4096];
        pollfd entry{ends_[0], POLLIN, 0};
        while (::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN)) {
            const ssize_t got = ::read(ends_[0], buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    // Fills the pipe to the brim through a descriptor of the test's own, so that the trace's
    // descriptor keeps its blocking mode.
    void FillPipe() {
        const int filler =
            ::open(("/proc/self/fd/" + std::to_string(ends_[1])).c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(filler, 0);
        const std::string block(4096, '#');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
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

// Lines wait while nobody reads, up to the capacity; the rest are dropped and counted in one
// line once the output moves again. Nothing waits, and the descriptor stays blocking.
TEST_F(TraceOutputTest, ANeverReadPipeNeitherBlocksNorGrowsAndTheDropsAreCounted) {
    ASSERT_NO_FATAL_FAILURE(FillPipe());
    const std::string line(99, 'x');  // with its line end, 100 bytes
    constexpr int Lines = 5000;
    constexpr int Kept = static_cast<int>(TraceOutput::Capacity / 100);
    auto output = std::make_unique<TraceOutput>(ends_[1]);
    std::ostream trace(output.get());
    auto writing = std::async(std::launch::async, [&] {
        for (int i = 0; i < Lines; ++i) trace << line << std::endl;
    });
    ASSERT_EQ(writing.wait_for(5s), std::future_status::ready) << "a trace line waited";
    writing.get();
    EXPECT_TRUE(trace.good());
    EXPECT_EQ(::fcntl(ends_[1], F_GETFL) & O_NONBLOCK, 0) << "the descriptor's mode changed";

    // The reader comes back: the filler, the kept lines, then the count of the dropped ones.
    std::string read = ReadAvailable();
    ASSERT_EQ(read.find_first_not_of('#'), std::string::npos) << "a line jumped the queue";
    trace << "14" << std::endl;
    for (std::string more = ReadAvailable(); !more.empty(); more = ReadAvailable()) {
        read += more;
        trace.flush();
    }
    std::string expected;
    for (int i = 0; i < Kept; ++i) expected += line + "\n";
    expected += TraceOutput::DroppedLine(Lines - Kept) + "14\n";
    ASSERT_GE(read.size(), expected.size());
    EXPECT_EQ(read.substr(read.find_first_not_of('#')), expected);
}

TEST_F(TraceOutputTest, LinesToAClosedPipeAreDroppedWithoutAWord) {
    ::close(ends_[0]);
    ends_[0] = -1;
    TraceOutput output(ends_[1]);
    std::ostream trace(&output);
    for (int i = 0; i < 1000; ++i) trace << "51" << std::endl;
    EXPECT_TRUE(trace.good());
}

}  // namespace
