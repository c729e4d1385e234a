#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "common/NoticeQueue.h"
#include "scene/Reporter.h"
#include "scene/StatusLine.h"

namespace {

using namespace ostrelvale;

// Each notice is told once: on standard error when it has a line there, and as news on the
// status line when it is news there. The connection's own notices the status line says as it
// follows the connection, and a discovery port that cannot be had only standard error says.
TEST(Reporter, TellsEachNoticeOnceWhereItsWordsSayIt) {
    NoticeQueue notices;
    std::ostringstream errors;
    StatusLine status;
    Reporter reporter(notices, errors, status);
    Facts sound, port;
    sound.reason = "no sound device can be opened";
    port.port = "4567";
    port.reason = "Address already in use";
    notices.Put(Notice::NoSound, sound);
    notices.Put(Notice::CannotListen, port);
    notices.Put(Notice::CannotAnswer, port);
    notices.Put(Notice::NoFullScreen);
    reporter.Report();
    reporter.Report();  // nothing new
    EXPECT_EQ(errors.str(),
              "Ostrelvale: no sound device can be opened; the game plays without music\n"
              "Ostrelvale: cannot listen on port 4567: Address already in use\n"
              "Ostrelvale: cannot answer copies looking for a game on UDP port 4567: Address "
              "already in use\n"
              "Ostrelvale: full screen is not available on this display; the game stays in its "
              "window\n");
    const StatusLine::Clock::time_point start{};
    status.Update(start);
    EXPECT_EQ(status.Line(), "No sound device: the game plays without music");
    status.Update(start + StatusLine::NoteTime);
    EXPECT_EQ(status.Line(), "Full screen is not available on this display");
    status.Update(start + 2 * StatusLine::NoteTime);
    EXPECT_EQ(status.Line(), "") << "nothing else is news on the line";
}

}  // namespace
