#include "resources/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <filesystem>
#else
#include <unistd.h>
#endif

namespace ostrelvale {

#ifdef _WIN32

// Windows has no FIFO to wait on; the file is opened in binary, so no byte is taken for a line
// end, and by its wide name, which any folder of the player's has.
ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    const std::filesystem::path name = std::filesystem::u8path(path);
    handle_ = ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (handle_ >= 0) return;
    error_ = errno;
    // Windows refuses to open a folder as it refuses a file it may not read: its attributes
    // tell the two apart.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    folder_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ >= 0) ::_close(handle_);
}

bool ReadOnlyFile::Examine() {
    if (folder_) {
        kind_ = Kind::Folder;
        return true;
    }
    struct _stat64 status {};
    if (::_fstat64(handle_, &status) != 0) {
        error_ = errno;
        return false;
    }
    const unsigned type = status.st_mode & _S_IFMT;
    kind_ = type == _S_IFREG ? Kind::Regular : type == _S_IFDIR ? Kind::Folder : Kind::Other;
    size_ = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

long long ReadOnlyFile::Read(char* into, std::size_t count) {
    const int got =
        ::_read(handle_, into, static_cast<unsigned>(count < INT_MAX ? count : INT_MAX));
    if (got < 0) error_ = errno;
    return got;
}

#else

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : handle_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)),
      error_(handle_ < 0 ? errno : 0) {}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ >= 0) ::close(handle_);
}

bool ReadOnlyFile::Examine() {
    struct stat status {};
    if (::fstat(handle_, &status) != 0) {
        error_ = errno;
        return false;
    }
    kind_ = S_ISREG(status.st_mode)   ? Kind::Regular
            : S_ISDIR(status.st_mode) ? Kind::Folder
                                      : Kind::Other;
    size_ = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

long long ReadOnlyFile::Read(char* into, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(handle_, into, count < SSIZE_MAX ? count : SSIZE_MAX);
        if (got >= 0) return got;
        if (errno != EINTR) {
            error_ = errno;
            return -1;
        }
    }
}

#endif

}  // namespace ostrelvale
