#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "common/KeyCodes.h"
#include "net/FailureReport.h"

namespace {

using namespace ostrelvale;

// Frame after frame: the frame's key, the failure of its attempt (none when nothing failed)
// and whether the report writes it.
TEST(FailureReport, SaysAFailureOnceUntilThePlayerDoesSomethingElse) {
    struct Frame {
        std::int32_t key;
        const char* failure;
        bool written;
    };
    const Frame frames[] = {
        {KeyS, "busy", true},      {KeyS, "busy", false},  // held
        {-KeyS, "busy", false},                            // released: the same attempt goes on
        {KeyS, "busy", false},                             // pressed again with nothing in between
        {KeyS, "gone", true},                              // a failure that says something new
        {KeyS, "gone", false},     {KeyRight, nullptr, false},  // something else
        {KeyS, "gone", true},      {KeyC, "refused", true},     // another key's attempt
        {-KeyC, "refused", false}, {KeyS, "gone", true},
    };
    NoticeQueue notices;
    FailureReport report(notices);
    for (std::size_t index = 0; index < std::size(frames); ++index) {
        const Frame& frame = frames[index];
        report.Hear(frame.key);
        if (frame.failure) {
            Facts facts;
            facts.reason = frame.failure;
            report.Fail(frame.key, Notice::CannotListen, facts);
        }
        const std::vector<NoticeQueue::Entry> told = notices.Take();
        ASSERT_EQ(told.size(), frame.written ? 1u : 0u) << "after frame " << index;
        if (frame.written) {
            EXPECT_EQ(told[0].facts.reason, frame.failure);
        }
    }
}

}  // namespace
