#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/StandardStreams.h"

namespace {

using namespace ostrelvale;

// Whether the descriptor is open on /dev/null.
bool OnNull(int descriptor) {
    struct stat stream {
    }, null{};
    return ::fstat(descriptor, &stream) == 0 && ::stat("/dev/null", &null) == 0 &&
           stream.st_rdev == null.st_rdev && S_ISCHR(stream.st_mode);
}

// Started with standard streams closed (`2>&-`), the game opens each on /dev/null before
// anything else can take its number: the next descriptor opened is past the three, and the
// streams that were open are left as they were.
TEST(StandardStreams, AClosedStreamIsOpenedOnNullBeforeAnythingTakesItsNumber) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::vector<int>> cases = {{2}, {0}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : cases) {
        SCOPED_TRACE(closed.size());
        EXPECT_EXIT(
            {
                // A pipe stands for what the open streams were, so that they can be told apart.
                int kept[2];
                if (::pipe(kept) != 0) std::_Exit(10);
                for (int descriptor = 0; descriptor <= 2; ++descriptor) ::dup2(kept[1], descriptor);
                for (const int descriptor : closed) ::close(descriptor);
                ::close(kept[0]);
                ::close(kept[1]);
                StandardStreams::Open();
                if (::open("/dev/null", O_RDONLY) <= STDERR_FILENO) std::_Exit(11);
                for (int descriptor = 0; descriptor <= 2; ++descriptor) {
                    const bool wasClosed =
                        std::find(closed.begin(), closed.end(), descriptor) != closed.end();
                    if (OnNull(descriptor) != wasClosed) std::_Exit(12 + descriptor);
                }
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
