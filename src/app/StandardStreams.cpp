#include "app/StandardStreams.h"

#include <fcntl.h>

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#include <winternl.h>
#else
#include <poll.h>
#include <unistd.h>

#include <csignal>
#endif

namespace ostrelvale {

#ifdef _WIN32

namespace {

bool IsOpen(int descriptor) {
    return ::_get_osfhandle(descriptor) != -1;
}

// How much a pipe takes now: Windows tells through the pipe's local information, which names
// the room left in its buffer. -1 when it cannot tell.
long long PipeRoom(HANDLE pipe) {
    struct PipeLocalInformation {
        ULONG type, readMode, completionMode, maximumInstances, currentInstances, inboundQuota,
            readDataAvailable, outboundQuota, writeQuotaAvailable, state, end;
    };
    constexpr int PipeLocalInformationClass = 24;  // FilePipeLocalInformation
    using Query = LONG(WINAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
    static const Query query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    if (!query) return -1;
    IO_STATUS_BLOCK status{};
    PipeLocalInformation information{};
    if (query(pipe, &status, &information, sizeof information, PipeLocalInformationClass) < 0)
        return -1;
    constexpr ULONG ClosingState = 4;  // the reader has gone
    if (information.state == ClosingState) return -2;
    return information.writeQuotaAvailable;
}

}  // namespace

void StandardStreams::Open() {
    const bool anyClosed = !IsOpen(Input) || !IsOpen(Output) || !IsOpen(Errors);
    // Run from a console, a program for the desktop writes to it: the trace and the errors show.
    const bool console = anyClosed && ::AttachConsole(ATTACH_PARENT_PROCESS);
    for (int descriptor = Input; descriptor <= Errors; ++descriptor) {
        if (IsOpen(descriptor)) continue;
        const int opened = console ? ::_open(descriptor == Input ? "CONIN$" : "CONOUT$", _O_RDWR)
                                   : ::_open("NUL", descriptor == Input ? _O_RDONLY : _O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            ::_dup2(opened, descriptor);
            ::_close(opened);
        }
    }
    // The same bytes as on Linux: a line ends in a line feed alone, which consoles, editors and
    // the other copy's player read alike.
    for (int descriptor = Input; descriptor <= Errors; ++descriptor)
        ::_setmode(descriptor, _O_BINARY);
}

void StandardStreams::SurviveClosedReaders() {
    // Windows has no such signal: the write fails with EPIPE, and is dropped.
}

StandardStreams::Room StandardStreams::RoomIn(int descriptor) {
    const intptr_t handle = ::_get_osfhandle(descriptor);
    if (handle == -1) return Room::Gone;
    if (::GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_PIPE) return Room::Now;
    const long long room = PipeRoom(reinterpret_cast<HANDLE>(handle));
    if (room == -2) return Room::Gone;
    return room == 0 ? Room::Later : Room::Now;
}

StandardStreams::Written StandardStreams::Write(int descriptor, const char* bytes,
                                                std::size_t count) {
    const int written =
        ::_write(descriptor, bytes, static_cast<unsigned>(count < INT_MAX ? count : INT_MAX));
    if (written >= 0) return {static_cast<std::size_t>(written), false};
    return {0, errno != EAGAIN && errno != EINTR};
}

long long StandardStreams::Read(int descriptor, char* into, std::size_t count) {
    return ::_read(descriptor, into, static_cast<unsigned>(count < INT_MAX ? count : INT_MAX));
}

int StandardStreams::Duplicate(int descriptor) {
    const int copy = ::_dup(descriptor);
    if (copy >= 0)
        ::SetHandleInformation(reinterpret_cast<HANDLE>(::_get_osfhandle(copy)),
                               HANDLE_FLAG_INHERIT, 0);
    return copy;
}

bool StandardStreams::Redirect(int from, int onto) {
    return ::_dup2(from, onto) == 0;
}

void StandardStreams::Close(int descriptor) {
    ::_close(descriptor);
}

#else

void StandardStreams::Open() {
    for (int descriptor = Input; descriptor <= Errors; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // Takes the lowest free number, which is this one: the lower ones are open by now. Not
        // closed on exec, so that the second copy of --pair has them too.
        ::open("/dev/null", descriptor == Input ? O_RDONLY : O_WRONLY);
    }
}

void StandardStreams::SurviveClosedReaders() {
    std::signal(SIGPIPE, SIG_IGN);
}

StandardStreams::Room StandardStreams::RoomIn(int descriptor) {
    pollfd entry{descriptor, POLLOUT, 0};
    if (::poll(&entry, 1, 0) != 1) return Room::Later;
    if (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) return Room::Gone;
    return Room::Now;
}

StandardStreams::Written StandardStreams::Write(int descriptor, const char* bytes,
                                                std::size_t count) {
    const ssize_t written = ::write(descriptor, bytes, count);
    if (written >= 0) return {static_cast<std::size_t>(written), false};
    return {0, errno != EAGAIN && errno != EINTR};
}

long long StandardStreams::Read(int descriptor, char* into, std::size_t count) {
    return ::read(descriptor, into, count);
}

int StandardStreams::Duplicate(int descriptor) {
    return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

bool StandardStreams::Redirect(int from, int onto) {
    return ::dup2(from, onto) >= 0;
}

void StandardStreams::Close(int descriptor) {
    ::close(descriptor);
}

#endif

}  // namespace ostrelvale
