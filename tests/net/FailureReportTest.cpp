#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
    std::ostringstream out;
    FailureReport report(out);
    std::string expected;
    int index = 0;
    for (const Frame& frame : frames) {
        report.Hear(frame.key);
        if (frame.failure) report.Fail(frame.key, frame.failure);
        if (frame.written) expected += std::string(frame.failure) + "\n";
        EXPECT_EQ(out.str(), expected) << "after frame " << index;
        ++index;
    }
}

}  // namespace
