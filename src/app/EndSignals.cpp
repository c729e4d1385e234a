#include "app/EndSignals.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
#else
#include <csignal>
#include <initializer_list>
#endif

namespace ostrelvale {

#ifdef _WIN32

namespace {

std::atomic<DWORD> caught{0};
std::atomic<bool> ended{false};

// Windows calls this on a thread of its own. Ctrl+C and Ctrl+Break wait for the game to end by
// itself; a closed console, a logoff and a shutdown end the process as soon as this returns, so
// it returns only once the game has ended (or the system's patience nearly has).
BOOL WINAPI Note(DWORD event) {
    caught = event;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (!ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return TRUE;
}

}  // namespace

void EndSignals::Catch() {
    ::SetConsoleCtrlHandler(Note, TRUE);
}

bool EndSignals::Caught() {
    return caught != 0;
}

void EndSignals::DieOfCaught() {
    if (caught == 0) return;
    ended = true;
    // The status a console program ended by Ctrl+C has, as its caller expects.
    ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

#else

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void Note(int signal) {
    // A second signal overwrites the first.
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

#endif

}  // namespace ostrelvale
