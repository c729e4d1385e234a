#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ostrelvale {

void StandardStreams::Open() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // Takes the lowest free number, which is this one: the lower ones are open by now. Not
        // closed on exec, so that the second copy of --pair has them too.
        ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

}  // namespace ostrelvale
