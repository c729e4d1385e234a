#include "common/ThisProgram.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <system_error>
#endif

namespace ostrelvale {

#ifdef _WIN32

std::filesystem::path ThisProgram::Path() {
    // The path may be longer than MAX_PATH: the buffer grows until the whole of it fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0) return {};
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

#else

std::filesystem::path ThisProgram::Path() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) path.clear();
    return path;
}

#endif

}  // namespace ostrelvale
