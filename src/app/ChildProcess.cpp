/*
 * Starts another copy of the running program and leaves it to run alone, returning an empty string
 * on success or the system's reason as text. On Windows the arguments are joined into one quoted
 * command line, and a list names the exact handles the copy inherits. Elsewhere the arguments go
 * as an array to posix_spawn, with actions that set the copy's standard error and its handling of
 * SIGCHLD.
 */
#include "app/ChildProcess.h"

#include "common/ThisProgram.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#else
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;
#endif

namespace ostrelvale {

#ifdef _WIN32

namespace {

// One argument as Windows' own reader of command lines takes it back: in quotes, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
    // Backslashes are held back until the next character shows what they mean: before an ordinary
    // one they stay as they are, before a quote they are doubled and one more escapes the quote.
    // So a\"b becomes "a\\\"b".
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

}  // namespace

std::string ChildProcess::StartThisProgram(const std::vector<std::string>& arguments,
                                           int errorOutput) {
    const std::filesystem::path program = ThisProgram::Path();
    if (program.empty()) return "cannot find the program's own file";
    std::wstring line = Quoted(program.wstring());
    // Starts at 1 because the program's own path already stands in the place of the first
    // argument.
    for (std::size_t i = 1; i < arguments.size(); ++i)
        line += L" " + Quoted(std::filesystem::u8path(arguments[i]).wstring());

    STARTUPINFOEXW startup{};
    // The size is that of the extended structure, which EXTENDED_STARTUPINFO_PRESENT below
    // requires.
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.StartupInfo.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.StartupInfo.hStdError = errorOutput >= 0
                                        ? reinterpret_cast<HANDLE>(::_get_osfhandle(errorOutput))
                                        : ::GetStdHandle(STD_ERROR_HANDLE);
    // Only the standard streams are handed down, each once: no other handle of the game, the
    // listening socket above all, reaches the copy.
    std::vector<HANDLE> streams;
    // When output and errors share one handle it is listed once, as a repeated handle makes
    // CreateProcessW fail. A handle must also be inheritable itself to be allowed in the list.
    for (const HANDLE stream : {startup.StartupInfo.hStdInput, startup.StartupInfo.hStdOutput,
                                startup.StartupInfo.hStdError})
        if (stream && stream != INVALID_HANDLE_VALUE &&
            std::find(streams.begin(), streams.end(), stream) == streams.end() &&
            ::SetHandleInformation(stream, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
            streams.push_back(stream);
    // The first call has no buffer and only reports the size needed; the second fills the list.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list(size);
    startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!::InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size))
        return "Windows error " + std::to_string(::GetLastError());
    const bool listed =
        streams.empty() || ::UpdateProcThreadAttribute(
                               startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                               streams.data(), streams.size() * sizeof(HANDLE), nullptr, nullptr);
    PROCESS_INFORMATION started{};
    // The handle list needs inheritance switched on, so with no streams both the list and
    // inheritance are left out. CreateProcessW may write into the command line, hence the writable
    // data().
    const bool made = listed && ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr,
                                                 !streams.empty(), EXTENDED_STARTUPINFO_PRESENT,
                                                 nullptr, nullptr, &startup.StartupInfo, &started);
    // Read before the clean-up call, which could replace the error.
    const DWORD error = ::GetLastError();
    ::DeleteProcThreadAttributeList(startup.lpAttributeList);
    if (!made) return "Windows error " + std::to_string(error);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return {};
}

#else

std::string ChildProcess::StartThisProgram(const std::vector<std::string>& arguments,
                                           int errorOutput) {
    // posix_spawn wants pointers to non-const characters, so they point into copies that outlive
    // the call. The array ends with a null pointer.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The copy is never waited for: left to the system once it ends, and given back the usual
    // handling of its own children.
    ::signal(SIGCHLD, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGCHLD);
    // An ignored signal stays ignored across exec, so the copy would inherit SIG_IGN without this
    // reset.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errorOutput >= 0) posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
    // By the link when the binary is gone from its path.
    const std::string path = ThisProgram::Path().string();
    const bool named = !path.empty() && ::access(path.c_str(), X_OK) == 0;
    pid_t child = 0;
    // In the child, /proc/self/exe still leads to this program's binary until the exec replaces
    // it. The failure comes back as the return value, not in errno.
    const int failure = posix_spawn(&child, named ? path.c_str() : "/proc/self/exe", &actions,
                                    &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return failure == 0 ? std::string() : std::strerror(failure);
}

#endif

}  // namespace ostrelvale
