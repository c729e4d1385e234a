#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "app/EndSignals.h"

namespace {

using namespace ostrelvale;

class EndSignalsTest : public ::testing::Test {
protected:
    // Each case is a child process of its own, started anew, with no thread of the test's.
    EndSignalsTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// SIGTERM, SIGINT, SIGHUP and SIGQUIT only ask the game to end; once it has, it dies of the
// signal all the same, so the shell that started it sees 143, 130, 129 or 131, as from a copy
// that caught nothing.
TEST_F(EndSignalsTest, ACaughtSignalAsksForTheEndAndIsDiedOfOnceItCame) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                EndSignals::Catch();
                std::raise(signal);
                if (!EndSignals::Caught()) std::_Exit(3);
                EndSignals::DieOfCaught();
                std::_Exit(4);  // lived on after the signal
            },
            ::testing::KilledBySignal(signal), "");
    }
}

TEST_F(EndSignalsTest, WithoutASignalTheGameEndsAsItWould) {
    EXPECT_EXIT(
        {
            EndSignals::Catch();
            if (EndSignals::Caught()) std::_Exit(3);
            EndSignals::DieOfCaught();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
