/*
 * Collects the arguments as UTF-8 strings, then builds a null-terminated array of pointers into
 * them, so callers can read it like main's argv.
 */
#include "app/CommandLine.h"

#ifdef _WIN32
#include <windows.h>
// CommandLineToArgvW, after the types windows.h declares
#include <shellapi.h>
#endif

namespace ostrelvale {

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* wide) {
    // A length of -1 makes the size include the terminating null: 1 means an empty string and 0 a
    // failure, and both give an empty result.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the terminating null
    return text;
}

}  // namespace

CommandLine::CommandLine(int argc, char* argv[]) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide) {
        for (int i = 0; i < count; ++i) arguments_.push_back(Utf8(wide[i]));
        ::LocalFree(wide);
    } else {
        arguments_.assign(argv, argv + argc);  // the narrow ones, rather than none
    }
    // Pointers are taken only once the strings are all in place, since a growing vector would move
    // them.
    for (const std::string& argument : arguments_) pointers_.push_back(argument.c_str());
    pointers_.push_back(nullptr);
}

#else

CommandLine::CommandLine(int argc, char* argv[]) : arguments_(argv, argv + argc) {
    for (const std::string& argument : arguments_) pointers_.push_back(argument.c_str());
    pointers_.push_back(nullptr);
}

#endif

}  // namespace ostrelvale
