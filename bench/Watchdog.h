#pragma once

#include <unistd.h>

#include <csignal>

// Ends a benchmark that hangs after the given time, with status 2: a peer that never answers
// would otherwise block an exchange for ever.
inline void StartWatchdog(unsigned seconds) {
    std::signal(SIGALRM, [](int) {
        static const char message[] = "benchmark timed out\n";
        [[maybe_unused]] const ssize_t written = write(2, message, sizeof message - 1);
        _exit(2);
    });
    alarm(seconds);
}
