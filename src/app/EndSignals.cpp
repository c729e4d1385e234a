#include "app/EndSignals.h"

#include <csignal>
#include <initializer_list>

namespace ostrelvale {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void Note(int signal) {
    caught = signal;
}

}  // namespace

void EndSignals::Catch() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = Note;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

bool EndSignals::Caught() {
    return caught != 0;
}

void EndSignals::DieOfCaught() {
    const int signal = caught;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace ostrelvale
